#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace linkscribe {

// The view's text: the bytes through the view's Windows-1252 table (control characters as
// visible symbols), CR LF as a line break ('\n').
QString ViewTextFromBytes(std::string_view bytes);
// The inverse: '\n' becomes CR LF, the symbols their bytes again; a character outside the
// table becomes '?'.
std::string BytesFromViewText(const QString& text);

}  // namespace linkscribe
