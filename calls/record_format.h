#pragma once

#include <string>
#include <string_view>

#include "common/text_file.h"

namespace linkscribe {

// How the frame list and the call overview are written: lines for people, JSON Lines (one
// object a record) or CSV (RFC 4180, a header line first) for other tools.
enum class OutputFormat { Text, Json, Csv };

// JSON and CSV are written in UTF-8: a byte above 127 of a text goes in as the character
// that the trace's code page shows for it (the desktop program's Windows-1252).
using AppendHighByte = void (*)(std::string& out, unsigned char byte);

// What every record says of its trace.
struct TraceLabel {
    std::string name;              // as the records name it: the path as given
    bool namedInterfaces = false;  // its frames name card and port (Tevitel)
};

struct RecordStyle {
    OutputFormat format = OutputFormat::Text;
    AppendHighByte highBytes = nullptr;  // needed for JSON and CSV
    bool traceHeadings = false;          // text of several traces: a line naming each one
};

// Records of trace after trace into one output: in text a heading line for each trace where
// several are written, in CSV the header line once.
class RecordOutput {
  public:
    RecordOutput(TextFileWriter& output, RecordStyle style, const char* csvHeader)
        : output_(output), style_(style), csvHeader_(csvHeader) {}
    void StartTrace(TraceLabel trace);

  protected:
    TextFileWriter& output_;
    RecordStyle style_;
    TraceLabel trace_;

  private:
    const char* csvHeader_;
    bool headerWritten_ = false;
};

// A text as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text, AppendHighByte highBytes);
// Whether text is a JSON number as it stands: digits without a leading zero, maybe a
// fraction; only such texts are written as numbers.
bool IsJsonNumber(std::string_view text);

// One JSON object on one line, its members in the order added.
class JsonObject {
  public:
    explicit JsonObject(AppendHighByte highBytes) : highBytes_(highBytes) { text_ = "{"; }
    JsonObject& Text(std::string_view key, std::string_view value);
    // Left out when empty.
    JsonObject& TextIf(std::string_view key, std::string_view value);
    JsonObject& Number(std::string_view key, long long value);
    // A number where the text is one, else the text as a string; left out when empty.
    JsonObject& NumberOrText(std::string_view key, std::string_view value);
    JsonObject& Bool(std::string_view key, bool value);
    // A value already in JSON: an array or object built apart.
    JsonObject& Json(std::string_view key, std::string_view json);
    std::string Close();  // the object's text; the object is spent

  private:
    void Key(std::string_view key);
    AppendHighByte highBytes_;
    std::string text_;
};

// One CSV record: fields quoted where RFC 4180 needs it (a comma, a quote, a line break).
class CsvRecord {
  public:
    explicit CsvRecord(AppendHighByte highBytes) : highBytes_(highBytes) {}
    CsvRecord& Field(std::string_view text);
    CsvRecord& Number(long long value);
    const std::string& Text() const { return text_; }

  private:
    AppendHighByte highBytes_;
    std::string text_;
    bool first_ = true;
};

}  // namespace linkscribe
