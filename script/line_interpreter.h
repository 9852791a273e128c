#pragma once

#include <cstdint>
#include <cstring>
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

// "choice": a group of alternatives opens, unless a block is skipped.
inline void OpenChoice(ScriptLevel& entry, EngineState& state) {
    if (state.BlockActive) entry.InChoice = true;
}

// "eoc": the group ends; unless an alternative ran a script, the position moves on by the
// width of the last match.
inline void CloseChoice(ScriptLevel& entry, EngineState& state) {
    if (!state.BlockActive) return;
    entry.InChoice = false;
    if (!entry.ChoiceTaken) state.BitPos += entry.LastWidth;
    entry.ChoiceTaken = false;
}

// A closing bracket inside a skipped block: the skipping ends with the block it began with.
inline void CloseSkippedBlock(EngineState& state) {
    if (--state.SkipDepth == 0) state.BlockActive = true;
}

// Matched: a pattern line matched and was printed; CallMatched: a script call matched.
enum class LineOutcome { Done, Matched, CallMatched };

// The pattern test of a line that has come to it (a block is active and no choice
// alternative taken): whether the field fits in the bits and matches. Most lines of a frame
// end here, so it is inline. bits as for ExecuteLine; loaded receives the eight characters.
inline bool PatternMatches(const LineHead& line, EngineState& state, std::string_view bits,
                           std::uint64_t& loaded) {
    if (static_cast<long long>(state.BitPos) + line.width - 1 > static_cast<long long>(bits.size()))
        return false;
    const size_t start = static_cast<size_t>(state.BitPos - 1);
    std::memcpy(&loaded, bits.data() + start, sizeof loaded);
    bool matches = false;
    switch (line.test) {
        case PatternTest::Bits:
            matches = (loaded & line.mask) == line.value;
            break;
        case PatternTest::Low:
        case PatternTest::High:
            // The spare-padding octet 2B of the L/H notation (CSN.1, 3GPP TS 24.007).
            matches = (bits[start] == "00101011"[start % 8]) == (line.test == PatternTest::Low);
            break;
        case PatternTest::None:
            return false;  // not a pattern line: LastMatched stays
        case PatternTest::Never:
            break;
    }
    if (!matches) state.LastMatched = false;
    return matches;
}

// What a matched pattern line that is no call leaves besides its print and its values: the
// field counted where it is new, the position moved on.
inline void MovePastMatch(int width, ScriptLevel& entry, EngineState& state) {
    if (state.BitPos != state.LastPrintedPos) ++state.FieldCount;
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += width;
    state.LastMatched = true;
}

// What a matched pattern line does: a call is reported, any other line is printed.
LineOutcome ExecuteMatchedPattern(const CompiledLine& line, std::uint64_t loaded,
                                  ScriptLevel& entry, EngineState& state, std::string_view bits,
                                  TextFileWriter& output);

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
