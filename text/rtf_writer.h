#pragma once

#include <string>
#include <string_view>

namespace linkscribe {

struct RtfFont {
    std::string family;  // Windows-1252 bytes, as the font table wants them
    int pointSize = 9;
};

// The view's text (Windows-1252 bytes, CR LF line ends) as a Rich Text Format document in
// one font: \par for every line end, \'hh for bytes above 126 and control characters, and
// \ { } escaped.
std::string WriteRtf(std::string_view text, const RtfFont& font);

}  // namespace linkscribe
