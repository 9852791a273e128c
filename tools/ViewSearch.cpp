#include "tools/ViewSearch.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "tools/QtText.h"

namespace linkscribe {

namespace {
// Text position of a block's first character: every earlier block adds one CR.
std::int64_t TextStart(const QTextBlock& block) {
    return static_cast<std::int64_t>(block.position()) + block.blockNumber();
}
}  // namespace

std::int64_t ViewToTextPosition(const QTextDocument& document, int viewPosition) {
    const QTextBlock block = document.findBlock(viewPosition);
    if (!block.isValid()) {
        const QTextBlock last = document.lastBlock();
        return TextStart(last) + last.length() - 1;
    }
    return static_cast<std::int64_t>(viewPosition) + block.blockNumber();
}

int TextToViewPosition(const QTextDocument& document, std::int64_t textPosition) {
    // The last block whose text start lies at or before the position.
    int low = 0;
    int high = document.blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (TextStart(document.findBlockByNumber(middle)) <= textPosition) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const QTextBlock block = document.findBlockByNumber(low);
    // Inside the block or on its CR: same offset; on its LF: the next block's start.
    const std::int64_t offset =
        std::clamp<std::int64_t>(textPosition - TextStart(block), 0, block.length());
    const std::int64_t view = block.position() + offset;
    return static_cast<int>(std::min<std::int64_t>(view, document.characterCount() - 1));
}

std::string ViewSearchText(const QTextDocument& document, ViewToBytes toBytes) {
    std::string text;
    text.reserve(static_cast<size_t>(document.characterCount()) +
                 static_cast<size_t>(document.blockCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) text += "\r\n";
        const QString line = block.text();
        std::string bytes = toBytes(line);
        // Positions must stay one byte per character, whatever the mapping does.
        if (bytes.size() != static_cast<size_t>(line.size())) bytes = QStringToCp1252(line);
        text += bytes;
    }
    return text;
}

SearchHit SearchInView(const QPlainTextEdit& view, SearchOptions options, const QString& findText,
                       ViewToBytes toBytes) {
    const QTextCursor cursor = view.textCursor();
    const int behindSelection = cursor.selectionEnd();  // selection start plus its length
    const QTextDocument& document = *view.document();
    const std::int64_t start = ViewToTextPosition(document, behindSelection) + 1;
    return SearchText(options, toBytes(findText), ViewSearchText(document, toBytes), start);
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
