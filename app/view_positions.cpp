#include "app/view_positions.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "app/view_text.h"

namespace linkscribe {

// A view line ends at a paragraph's end or at a line separator (U+2028) inside it: the view
// loads long documents in paragraphs of many lines. Either break is one view position and the
// two text positions CR LF.
namespace {

constexpr QChar kLineSeparator = QChar::LineSeparator;

std::int64_t SeparatorsIn(QStringView text) {
    return static_cast<std::int64_t>(text.count(kLineSeparator));
}

// Text position of a block's first character: one more for the LF of every earlier break.
struct BlockStart {
    QTextBlock block;
    std::int64_t text = 0;
};

// The block holding view position, or the last one, and its text start.
BlockStart FindByViewPosition(const QTextDocument& document, int viewPosition) {
    std::int64_t breaks = 0;
    QTextBlock block = document.begin();
    for (QTextBlock next = block.next(); next.isValid() && next.position() <= viewPosition;
         next = next.next()) {
        breaks += SeparatorsIn(block.text()) + 1;
        block = next;
    }
    return {block, block.position() + breaks};
}

// The last block whose text start lies at or before the text position, and that start.
BlockStart FindByTextPosition(const QTextDocument& document, std::int64_t textPosition) {
    QTextBlock block = document.begin();
    std::int64_t start = 0;
    for (QTextBlock next = block.next(); next.isValid(); next = next.next()) {
        const std::int64_t nextStart = start + block.length() + SeparatorsIn(block.text()) + 1;
        if (nextStart > textPosition) break;
        block = next;
        start = nextStart;
    }
    return {block, start};
}

}  // namespace

std::int64_t ViewToTextPosition(const QTextDocument& document, int viewPosition) {
    const int clamped = std::clamp(viewPosition, 0, document.characterCount() - 1);
    const BlockStart at = FindByViewPosition(document, clamped);
    const int offset = clamped - at.block.position();
    const QString text = at.block.text();
    return at.text + offset + SeparatorsIn(QStringView(text).left(offset));
}

int TextToViewPosition(const QTextDocument& document, std::int64_t textPosition) {
    const BlockStart at = FindByTextPosition(document, textPosition);
    const QString text = at.block.text();
    // Line by line through the block: inside a line or on its CR the same offset, on its LF
    // the next line's start.
    std::int64_t lineText = at.text;
    qsizetype lineView = 0;
    for (;;) {
        const qsizetype separator = text.indexOf(kLineSeparator, lineView);
        const qsizetype length = (separator < 0 ? text.size() : separator) - lineView;
        if (separator < 0 || textPosition < lineText + length + 2) {
            const std::int64_t offset =
                std::clamp<std::int64_t>(textPosition - lineText, 0, length + 1);
            const std::int64_t view = at.block.position() + lineView + offset;
            return static_cast<int>(std::min<std::int64_t>(view, document.characterCount() - 1));
        }
        lineText += length + 2;
        lineView += length + 1;
    }
}

std::string ViewSearchText(const QTextDocument& document) {
    std::string text;
    text.reserve(static_cast<size_t>(document.characterCount()) +
                 static_cast<size_t>(document.blockCount()));
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QString& line : block.text().split(kLineSeparator)) {
            if (!first) text += "\r\n";
            first = false;
            text += BytesFromViewText(line);  // one byte per character: no break inside a line
        }
    }
    return text;
}

SearchHit SearchInView(const QPlainTextEdit& view, SearchOptions options, const QString& findText) {
    const QTextCursor cursor = view.textCursor();
    const int behindSelection = cursor.selectionEnd();  // selection start plus its length
    const QTextDocument& document = *view.document();
    const std::int64_t start = ViewToTextPosition(document, behindSelection) + 1;
    return SearchText(options, BytesFromViewText(findText), ViewSearchText(document), start);
}

void SelectFoundText(QPlainTextEdit& view, SearchHit hit) {
    const QTextDocument& document = *view.document();
    const std::int64_t first = static_cast<std::int64_t>(hit.position) - 1;
    QTextCursor cursor(view.document());
    cursor.setPosition(TextToViewPosition(document, first));
    cursor.setPosition(TextToViewPosition(document, first + hit.length), QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    view.ensureCursorVisible();
}

}  // namespace linkscribe
