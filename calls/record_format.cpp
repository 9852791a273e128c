/*
 * Builds the text of single records, as JSON objects or CSV lines, and writes what precedes them
 * in the output. JsonObject and CsvRecord each collect one record in a string of their own, member
 * by member or field by field, placing commas and escapes as they go. Bytes above 127 pass through
 * the same callback in both formats. RecordOutput::StartTrace has to run before a trace's records,
 * since it sets their label and writes the heading or CSV header.
 */
#include "calls/record_format.h"

namespace linkscribe {

namespace {
// Without a callback the high bytes go out unchanged.
void AppendText(std::string& out, std::string_view text, AppendHighByte highBytes) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && highBytes != nullptr) {
            highBytes(out, byte);
        } else {
            out.push_back(c);
        }
    }
}
}  // namespace

void RecordOutput::StartTrace(TraceLabel trace) {
    trace_ = std::move(trace);
    if (style_.format == OutputFormat::Text && style_.traceHeadings) {
        output_.WriteLine("trace " + trace_.name);
        output_.WriteLineEnd();
    }
    // The flag outlives the trace, so the header precedes the first trace's records and is not
    // repeated for later ones.
    if (style_.format == OutputFormat::Csv && !headerWritten_) {
        output_.WriteLine(csvHeader_);
        headerWritten_ = true;
    }
}

void AppendJsonString(std::string& out, std::string_view text, AppendHighByte highBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        } else if (byte >= 0x80 && highBytes != nullptr) {
            highBytes(out, byte);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

bool IsJsonNumber(std::string_view text) {
    // The limit counts the decimal point too.
    if (text.empty() || text.size() > 15) return false;  // exact in a double
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // Takes "0" and "0.5" but neither "007" nor "-1", which has no digit in front.
    if (digits == 0 || (text[0] == '0' && digits > 1)) return false;
    if (digits == text.size()) return true;
    if (text[digits] != '.' || digits + 1 == text.size()) return false;
    for (std::size_t i = digits + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

void JsonObject::Key(std::string_view key) {
    // The text starts as "{", so more than one character means that a member is already there.
    if (text_.size() > 1) text_.push_back(',');
    AppendJsonString(text_, key, highBytes_);
    text_.push_back(':');
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(text_, value, highBytes_);
    return *this;
}

JsonObject& JsonObject::TextIf(std::string_view key, std::string_view value) {
    return value.empty() ? *this : Text(key, value);
}

JsonObject& JsonObject::Number(std::string_view key, long long value) {
    Key(key);
    text_.append(std::to_string(value));
    return *this;
}

JsonObject& JsonObject::NumberOrText(std::string_view key, std::string_view value) {
    if (value.empty()) return *this;
    // A value such as "007" goes out as a string and so keeps its zeros.
    if (!IsJsonNumber(value)) return Text(key, value);
    Key(key);
    text_.append(value);
    return *this;
}

JsonObject& JsonObject::Bool(std::string_view key, bool value) {
    Key(key);
    text_.append(value ? "true" : "false");
    return *this;
}

// The value is appended unescaped and unchecked, so it must be complete, valid JSON.
JsonObject& JsonObject::Json(std::string_view key, std::string_view json) {
    Key(key);
    text_.append(json);
    return *this;
}

std::string JsonObject::Close() {
    text_.push_back('}');
    return std::move(text_);
}

CsvRecord& CsvRecord::Field(std::string_view text) {
    // A flag, since an empty text_ does not tell: after an empty first field the comma is still
    // due.
    if (!first_) text_.push_back(',');
    first_ = false;
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        AppendText(text_, text, highBytes_);
        return *this;
    }
    text_.push_back('"');
    for (std::size_t at = 0;;) {
        const std::size_t quote = text.find('"', at);
        // At the last piece quote is npos and substr stops at the end of the text. The field a"b
        // comes out as "a""b".
        AppendText(text_, text.substr(at, quote - at), highBytes_);
        if (quote == std::string_view::npos) break;
        text_.append("\"\"");
        at = quote + 1;
    }
    text_.push_back('"');
    return *this;
}

CsvRecord& CsvRecord::Number(long long value) {
    return Field(std::to_string(value));
}

}  // namespace linkscribe
