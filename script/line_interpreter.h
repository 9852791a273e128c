#pragma once

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "script/engine_state.h"

namespace linkscribe {

// Carries out state.CurrentLine for the given level; trims it and shows matched bits in it.
void InterpretLine(int level, ScriptLevel& entry, EngineState& state, std::string_view bits,
                   TextFileWriter& output, ScriptCallQueue& calls);

// Width of the pattern field of a trimmed line (1 to 8), or 0 when it has no pattern shape.
int FindPatternWidth(std::string_view line);

// Compares the field of width w with the bits from position on (all inside the bit string)
// and rewrites x and a leading L/H in the line to the actual bits.
bool MatchPattern(std::string& line, std::string_view bits, int position, int width);

// Writes a matched pattern line: hex column, right-aligned field, value fields as numbers.
void PrintPatternLine(std::string_view line, int width, bool hexColumnAllowed, EngineState& state,
                      std::string_view bits, TextFileWriter& output);

}  // namespace linkscribe
