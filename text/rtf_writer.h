#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace linkscribe {

struct RtfFont {
    std::string family;  // Windows-1252 bytes, as the font table wants them
    int pointSize = 9;
};

// The view's text (Windows-1252 bytes, CR LF line ends) as a Rich Text Format document in
// one font: \par for every line end, \'hh for bytes above 126 and control characters, and
// \ { } escaped. Written as the text streams in, in pieces handed to sink; a CR LF may be
// split between two pieces.
class RtfWriter {
  public:
    using Sink = std::function<void(std::string_view)>;
    RtfWriter(const RtfFont& font, Sink sink);
    void Write(std::string_view text);
    void Finish();

  private:
    void Escape(std::string_view text);
    void Flush();

    Sink sink_;
    std::string out_;
    bool pendingCr_ = false;  // a CR ended the last piece; a LF may follow in the next
};

// The same for a whole text at once.
std::string WriteRtf(std::string_view text, const RtfFont& font);

}  // namespace linkscribe
