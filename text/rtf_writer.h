#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace linkscribe {

struct RtfFont {
    std::string family;  // Windows-1252 bytes, as the font table wants them
    int pointSize = 9;
};

// The paper a document is laid out on, in twips (1/1440 inch). The margins are narrow, so
// that a frame header line of the view's font fits the width on A4 and Letter alike.
struct RtfPage {
    int width = 11906;  // A4
    int height = 16838;
    int margin = 720;  // half an inch on every side
    bool operator==(const RtfPage&) const = default;
};
inline constexpr RtfPage kA4Page{};
inline constexpr RtfPage kLetterPage{12240, 15840, 720};
// Letter where the locale's territory uses it (LC_ALL, else LC_PAPER, else LANG names one of
// the Americas' Letter countries), A4 everywhere else.
RtfPage PaperOfLocale();

// The view's text (Windows-1252 bytes, CR LF line ends) as a Rich Text Format document in
// one fixed-pitch font on the page given: \par for every line end, \'hh for bytes above
// 126 and control characters, and \ { } escaped. Written as the text streams in, in pieces
// handed to sink; a CR LF may be split between two pieces.
class RtfWriter {
  public:
    using Sink = std::function<void(std::string_view)>;
    RtfWriter(const RtfFont& font, Sink sink, const RtfPage& page = PaperOfLocale());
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
std::string WriteRtf(std::string_view text, const RtfFont& font,
                     const RtfPage& page = PaperOfLocale());

}  // namespace linkscribe
