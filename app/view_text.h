#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace linkscribe {

// The view's text: the bytes through the view's Windows-1252 table (control characters as
// visible symbols), CR LF as a line break.
// A line break is a paragraph break ('\n') after every linesPerBlock-th line and at the end of
// the text, and a line separator (U+2028) inside the paragraph otherwise. The view shows both
// as one line break; it takes seconds to insert a million paragraphs, a fraction of one for
// the same lines in paragraphs of 64.
QString ViewTextFromBytes(std::string_view bytes, int linesPerBlock = 1);
// How many lines the view keeps in one paragraph when it loads a decoded file.
inline constexpr int kViewLinesPerBlock = 64;
// The inverse: line breaks (paragraph breaks and line separators) become CR LF, the symbols
// their bytes again; a character outside the table becomes '?'.
std::string BytesFromViewText(const QString& text);

}  // namespace linkscribe
