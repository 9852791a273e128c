#pragma once

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "script/compiled_script.h"
#include "script/engine_state.h"

namespace linkscribe {

// Bytes that must be readable behind a bit string handed to ExecuteLine, so that a pattern
// test can load eight characters at once.
inline constexpr size_t kBitPadding = 8;

// A frame's bit string with kBitPadding zero bytes behind it, in storage reused frame after
// frame.
class PaddedBits {
  public:
    std::string_view Assign(std::string_view bits) {
        storage_.assign(bits);
        storage_.append(kBitPadding, '\0');
        return std::string_view(storage_.data(), bits.size());
    }

  private:
    std::string storage_;
};

// Matched: a pattern line matched and was printed; CallMatched: a script call matched.
enum class LineOutcome { Done, Matched, CallMatched };

// Carries out one compiled line for the given level. bits must be followed by kBitPadding
// readable bytes (PaddedBits). The caller ignores lines once BitPos is past the end of the
// bits. A matched script call returns CallMatched; the caller then queues line.callName
// once for each of line.callCount parentheses.
LineOutcome ExecuteLine(const CompiledLine& line, ScriptLevel& entry, EngineState& state,
                        std::string_view bits, TextFileWriter& output);

// Carries out state.CurrentLine for the given level, as the runner would: trims it, shows
// matched bits in it and queues a matched call for every ")" behind the name.
void InterpretLine(int level, ScriptLevel& entry, EngineState& state, std::string_view bits,
                   TextFileWriter& output, ScriptCallQueue& calls);

}  // namespace linkscribe
