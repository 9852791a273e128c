#pragma once

// The pieces the oracle's line interpreter is made of, written from the language's
// description alone: nothing here calls the engine's own code.

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "oracle_engine.h"

namespace linkscribe::oracle {

// The bit string, read as the language describes it: positions from 1, nothing outside.
int BitAt(std::string_view bits, long long position);
long long ValueOf(std::string_view bits, long long from, long long count);
std::string TextOf(std::string_view bits, long long from, long long count);
std::string HexOf(std::string text);  // two digits for up to eight bits, right-aligned
std::string Number(long long value);
void Emit(TextFileWriter& output, const std::string& line);  // the line and CR LF
bool StartsWith(std::string_view text, std::string_view word);
bool IsDigit(char c);
// Digits after blanks, from text[at] on; at moves past them. False when there is no digit.
bool ReadNumber(std::string_view text, size_t& at, long long& number);

// The first bit position behind the element of the file running at a level.
long long ElementEndOf(const Level& entry, std::string_view bits);
// "initlength": the element of the running file, noted when it does not fit.
void InitLength(Level& entry, EngineState& state, std::string_view bits, TextFileWriter& output);

// The keyword lines of the lists and digit strings.
void ListLine(std::string_view text, EngineState& state, std::string_view bits,
              TextFileWriter& output);
void BitmapLine(EngineState& state, std::string_view bits, TextFileWriter& output);
void ShortMessageLine(std::string_view text, EngineState& state, std::string_view bits,
                      TextFileWriter& output);
void NumberLine(std::string_view text, EngineState& state, std::string_view bits,
                TextFileWriter& output);
void AddressNumberLine(std::string_view text, EngineState& state, std::string_view bits,
                       TextFileWriter& output);

// Value lines: returns false for a line that begins with no value keyword.
bool ValueLine(std::string_view text, Level& entry, EngineState& state, std::string_view bits,
               TextFileWriter& output);
// "decimalvalue(" and "annotation": false for other lines.
bool DerivedLine(std::string_view text, Level& entry, EngineState& state, TextFileWriter& output);
// "checkframe(", "checkfield(", "checkshort(": false for other lines.
bool ConditionLine(std::string_view text, Level& entry, EngineState& state, FrameSummary& summary,
                   std::string_view bits);
// The summary lines (also those that build and recall fields): false for other lines.
bool SummaryLine(std::string_view text, EngineState& state, FrameSummary& summary);

}  // namespace linkscribe::oracle
