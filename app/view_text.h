#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace linkscribe {

// The core keeps texts as bytes of the Windows ANSI code page; the GUI shows them through
// Windows-1252, one character per byte, so text positions stay byte positions.

// Captions, hints and messages: plain Windows-1252.
QString AnsiToQString(std::string_view bytes);
// Typed texts back to bytes; a character outside Windows-1252 becomes '?'.
std::string QStringToAnsi(const QString& text);

// The view's text: CR LF becomes a line break, and every other control character except tab
// (lone CR and LF, NUL, Ctrl-Z, DEL) a visible symbol, so that raw bytes of decoded character
// fields can be seen and saved back unchanged.
// A line break is a paragraph break ('\n') after every linesPerBlock-th line and at the end of
// the text, and a line separator (U+2028) inside the paragraph otherwise. The view shows both
// as one line break; it takes seconds to insert a million paragraphs, a fraction of one for
// the same lines in paragraphs of 64.
QString ViewTextFromBytes(std::string_view bytes, int linesPerBlock = 1);
// How many lines the view keeps in one paragraph when it loads a decoded file.
inline constexpr int kViewLinesPerBlock = 64;
// The inverse: line breaks (paragraph breaks and line separators) become CR LF, the symbols
// their bytes again.
std::string BytesFromViewText(const QString& text);

}  // namespace linkscribe
