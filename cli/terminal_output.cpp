#include "cli/terminal_output.h"

#include "text/windows_1252.h"

namespace linkscribe {

namespace {
constexpr char32_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL and its row
constexpr char32_t kSymbolForDelete = 0x2421;
constexpr char kHexDigits[] = "0123456789abcdef";

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}
}  // namespace

void TerminalText::AppendControl(unsigned char byte, std::string& out) const {
    if (utf8_) {
        AppendUtf8(out, byte == 0x7F ? kSymbolForDelete : kControlPictures + byte);
    } else {
        out.push_back('^');
        out.push_back(byte == 0x7F ? '?' : static_cast<char>(byte + 0x40));
    }
}

void TerminalText::AppendByte(unsigned char byte, std::string& out) const {
    if (byte == '\n' || byte == '\t') {
        out.push_back(static_cast<char>(byte));
    } else if (IsControl(byte)) {
        AppendControl(byte, out);
    } else if (byte < 0x80 || !windows1252_) {
        out.push_back(static_cast<char>(byte));
    } else if (utf8_) {
        const char32_t c = Cp1252ToUnicode(byte);
        if (c >= 0x80 && c <= 0x9F) {
            // The five bytes Windows-1252 leaves undefined would be C1 controls.
            out += "\\x";
            out.push_back(kHexDigits[byte >> 4]);
            out.push_back(kHexDigits[byte & 0x0F]);
        } else {
            AppendUtf8(out, c);
        }
    } else {
#ifndef _WIN32
        // Where the terminal's encoding is an ISO 8859 one, these are C1 controls.
        if (byte <= 0x9F) {
            out += "\\x";
            out.push_back(kHexDigits[byte >> 4]);
            out.push_back(kHexDigits[byte & 0x0F]);
            return;
        }
#endif
        out.push_back(static_cast<char>(byte));
    }
}

void TerminalText::Append(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (pendingCr_) {
            pendingCr_ = false;
            if (byte == '\n') {
                out += "\r\n";
                continue;
            }
            AppendControl('\r', out);
        }
        if (byte == '\r') {
            pendingCr_ = true;
        } else {
            AppendByte(byte, out);
        }
    }
}

void TerminalText::Finish(std::string& out) {
    if (pendingCr_) AppendControl('\r', out);
    pendingCr_ = false;
}

std::string ForTerminal(std::string_view text, bool utf8, bool windows1252) {
    TerminalText terminal(utf8, windows1252);
    std::string out;
    terminal.Append(text, out);
    terminal.Finish(out);
    return out;
}

void TerminalSink::Write(std::string_view bytes) {
    buffer_.clear();
    text_.Append(bytes, buffer_);
    terminal_.Write(buffer_);
}

void TerminalSink::Finish() {
    buffer_.clear();
    text_.Finish(buffer_);
    if (!buffer_.empty()) terminal_.Write(buffer_);
}

}  // namespace linkscribe
