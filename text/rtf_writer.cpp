#include "text/rtf_writer.h"

namespace linkscribe {

namespace {

void AppendHexEscape(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\'";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (byte < 0x20 || byte >= 0x7F) {
            AppendHexEscape(out, byte);
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string WriteRtf(std::string_view text, const RtfFont& font) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 256);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
    AppendEscaped(out, font.family);
    out += ";}}\r\n\\uc1\\pard\\plain\\f0\\fs";
    out += std::to_string(font.pointSize * 2);  // half-points
    out += ' ';
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            AppendEscaped(out, text.substr(start));
            break;
        }
        AppendEscaped(out, text.substr(start, end - start));
        // The line break in the file only keeps the RTF readable; \par is the paragraph end.
        out += "\\par\r\n";
        start = end + 2;
    }
    out += "}\r\n";
    return out;
}

}  // namespace linkscribe
