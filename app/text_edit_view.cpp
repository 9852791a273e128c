#include "app/text_edit_view.h"

#include <QApplication>
#include <QTextDocument>

#include "app/file_io.h"
#include "app/view_positions.h"
#include "app/view_text.h"
#include "dialogs/atomic_file.h"
#include "dialogs/printing.h"
#include "dialogs/qt_text.h"
#include "text/rtf_writer.h"

namespace linkscribe {

TextEditView::TextEditView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Memo1"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont textFont(QStringLiteral("Courier New"), 9);
    textFont.setStyleHint(QFont::TypeWriter);
    textFont.setFixedPitch(true);
    setFont(textFont);
    // The find dialog takes the focus; the hit must stay visible in the view all the same.
    QPalette colors = palette();
    colors.setColor(QPalette::Inactive, QPalette::Highlight,
                    colors.color(QPalette::Active, QPalette::Highlight));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    colors.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colors);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { edited_ = true; });
}

void TextEditView::LoadDecodedFile(const std::string& path) {
    // Unlike the conversion, the load shows no progress, and a long document takes seconds.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    } waitCursor;
    // One read, one decode, one setPlainText: per-line appends are far too slow for a
    // million-line document, and so is a paragraph per line; the find, print and save code
    // take a line separator inside a paragraph as the line break it stands for.
    setPlainText(ViewTextFromBytes(ReadWholeFile(path), kViewLinesPerBlock));
    edited_ = false;
}

bool TextEditView::IsModified() const {
    return document()->isModified();
}

void TextEditView::SetModified(bool modified) {
    document()->setModified(modified);
    if (!modified) edited_ = false;
}

void TextEditView::SaveAsRtf(const std::string& path) const {
    const RtfFont rtfFont{QStringToText(font().family()), font().pointSize()};
    // toRawText keeps no-break spaces, which toPlainText would turn into blanks.
    WriteFileAtomically(path, WriteRtf(BytesFromViewText(document()->toRawText()), rtfFont));
}

bool TextEditView::FindNext(SearchOptions options, const QString& findText) {
    const SearchHit hit = SearchInView(*this, options, findText);
    if (hit.length == 0) return false;
    SelectFoundText(*this, hit);
    return true;
}

void TextEditView::Print(QPrinter& printer, const QString& jobTitle) const {
    PrintLines(printer, DocumentLines(*document()), jobTitle);
}

}  // namespace linkscribe
