#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace linkscribe {

// The view's text as a Rich Text Format document in one font, written as the text streams
// in: the same bytes as WriteRtf on the whole text (\par for every CR LF, \'hh for bytes
// above 126 and control characters, \ { } escaped), in pieces handed to sink.
class RtfStreamWriter {
  public:
    using Sink = std::function<void(std::string_view)>;
    // fontFamily in Windows-1252 bytes; pointSize as the view shows it.
    RtfStreamWriter(std::string_view fontFamily, int pointSize, Sink sink);
    void Write(std::string_view text);
    void Finish();

  private:
    void Escape(std::string_view text);
    void Flush();

    Sink sink_;
    std::string out_;
    bool pendingCr_ = false;  // a CR ended the last piece; a LF may follow in the next
};

}  // namespace linkscribe
