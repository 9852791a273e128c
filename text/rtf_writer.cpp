#include "text/rtf_writer.h"

#include <cstdlib>

namespace linkscribe {

namespace {
constexpr std::size_t kFlushAt = std::size_t{1} << 16;
}

RtfPage PaperOfLocale() {
    // The countries whose locales glibc gives Letter paper.
    static constexpr std::string_view kLetterTerritories[] = {
        "US", "CA", "MX", "PR", "CL", "CO", "CR", "GT", "NI", "PA", "PH", "SV", "VE", "DO"};
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        // language_TERRITORY.codeset@modifier
        std::string_view locale(value);
        const std::size_t underscore = locale.find('_');
        if (underscore == std::string_view::npos) return kA4Page;
        const std::string_view territory = locale.substr(underscore + 1, 2);
        for (std::string_view letter : kLetterTerritories) {
            if (territory == letter) return kLetterPage;
        }
        return kA4Page;
    }
    return kA4Page;
}

RtfWriter::RtfWriter(const RtfFont& font, Sink sink, const RtfPage& page) : sink_(std::move(sink)) {
    // \fprq1: a fixed-pitch font, so that a reader without the family keeps the columns.
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
    Escape(font.family);
    out_ += ";}}\r\n\\paperw";
    out_ += std::to_string(page.width);
    out_ += "\\paperh";
    out_ += std::to_string(page.height);
    for (const char* side : {"\\margl", "\\margr", "\\margt", "\\margb"}) {
        out_ += side;
        out_ += std::to_string(page.margin);
    }
    out_ += "\r\n\\uc1\\pard\\plain\\f0\\fs";
    out_ += std::to_string(font.pointSize * 2);  // half-points
    out_ += ' ';
}

void RtfWriter::Escape(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out_ += '\\';
            out_ += c;
        } else if (c == '\t') {
            // Tested before the control range, because 9 is below 0x20 and would come out as \'09.
            out_ += "\\tab ";
        } else if (byte < 0x20 || byte >= 0x7F) {
            out_ += "\\'";
            // High digit first: byte 0xE4 becomes \'e4.
            out_ += kDigits[byte >> 4];
            out_ += kDigits[byte & 0x0F];
        } else {
            out_ += c;
        }
    }
}

void RtfWriter::Write(std::string_view text) {
    std::size_t start = 0;
    // The first byte of this piece decides about the held CR; an empty piece leaves it waiting.
    if (pendingCr_ && !text.empty()) {
        pendingCr_ = false;
        if (text[0] == '\n') {
            out_ += "\\par\r\n";
            start = 1;
        } else {
            Escape("\r");
        }
    }
    while (start < text.size()) {
        const std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            Escape(text.substr(start));
            break;
        }
        Escape(text.substr(start, cr - start));
        if (cr + 1 == text.size()) {
            pendingCr_ = true;
            break;
        }
        if (text[cr + 1] == '\n') {
            // The line break in the file only keeps the RTF readable; \par is the paragraph end.
            out_ += "\\par\r\n";
            start = cr + 2;
        } else {
            Escape("\r");
            start = cr + 1;
        }
    }
    if (out_.size() >= kFlushAt) Flush();
}

void RtfWriter::Finish() {
    // No LF can follow any more, so the CR goes out as \'0d.
    if (pendingCr_) Escape("\r");
    pendingCr_ = false;
    out_ += "}\r\n";
    Flush();
}

void RtfWriter::Flush() {
    // The sink gets a view of the buffer, which is cleared right after, so it must copy what it
    // keeps.
    if (!out_.empty()) sink_(out_);
    out_.clear();
}

std::string WriteRtf(std::string_view text, const RtfFont& font, const RtfPage& page) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 256);
    RtfWriter writer(
        font, [&](std::string_view bytes) { out += bytes; }, page);
    writer.Write(text);
    writer.Finish();
    return out;
}

}  // namespace linkscribe
