#pragma once

#include <QString>
#include <string_view>

class QTextDocument;

namespace linkscribe {

// Fills document with the RTF text (or, for bytes that are no RTF, the plain text), in time
// linear in the number of runs; the document keeps no undo steps.
void LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document);

// Qt's line breaking takes time with the square of a word's length, so a word longer than
// this gets a zero-width space as a break opportunity.
inline constexpr int kLongestUnbrokenWord = 256;
inline constexpr char16_t kWordBreak = 0x200B;
inline constexpr char16_t kLineSeparator = 0x2028;
// text with a kWordBreak after every kLongestUnbrokenWord characters without a break
// opportunity; wordLength carries the count over from the text in front (a paragraph's
// earlier runs).
QString WithWordBreaks(const QString& text, int& wordLength);

}  // namespace linkscribe
