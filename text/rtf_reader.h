#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace linkscribe {

struct RtfCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontSizeHalfPoints = 0;  // 0: the view's own size
    bool fixedPitch = false;     // a font of the font table that is monospaced
    bool operator==(const RtfCharFormat&) const = default;
};

struct RtfRun {
    std::string text;  // UTF-8; '\t' for tabs, U+2028 for line breaks inside a paragraph
    RtfCharFormat format;
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
    int leftIndentTwips = 0;  // \li in effect when the paragraph ended
    int spaceAfterTwips = 0;  // \sa likewise
    std::string PlainText() const;
};

struct RtfText {
    bool isRtf = false;  // false: the bytes did not start as RTF and are kept as plain lines
    std::vector<RtfParagraph> paragraphs;
    std::string PlainText() const;  // paragraphs joined by '\n'
};

// Reads the common RTF subset: groups, \par \line \tab, \b \i \ul \fs \f \plain, \'hh, \uN with
// \ucN, symbols and the usual skipped destinations. Bytes that do not begin with "{\rtf"
// become plain text (Windows-1252 lines). Malformed input never fails: unbalanced braces,
// unknown words and truncated escapes are taken as far as they go.
RtfText ReadRtf(std::string_view bytes);

}  // namespace linkscribe
