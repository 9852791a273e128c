#include "qt/rtf_document.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "text/rtf_reader.h"

namespace linkscribe {

namespace {

bool IsBreakOpportunity(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(kLineSeparator) || c == QChar(kWordBreak);
}

QTextCharFormat CharFormat(const RtfCharFormat& run) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    if (run.fixedPitch) {
        format.setFontFamilies({"Courier New", "DejaVu Sans Mono", "monospace"});
        format.setFontFixedPitch(true);
        format.setFontStyleHint(QFont::Monospace);
    }
    if (run.fontSizeHalfPoints > 0) format.setFontPointSize(run.fontSizeHalfPoints / 2.0);
    return format;
}

}  // namespace

QString WithWordBreaks(const QString& text, int& wordLength) {
    QString out;
    out.reserve(text.size() + text.size() / kLongestUnbrokenWord);
    for (const QChar c : text) {
        // Never between the halves of a surrogate pair.
        if (wordLength >= kLongestUnbrokenWord && !c.isLowSurrogate() && !IsBreakOpportunity(c)) {
            out.append(QChar(kWordBreak));
            wordLength = 0;
        }
        out.append(c);
        wordLength = IsBreakOpportunity(c) ? 0 : wordLength + 1;
    }
    return out;
}

void LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document) {
    const RtfText text = ReadRtf(bytes);
    document.setUndoRedoEnabled(false);  // a read-only text: undo steps would only cost
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph& paragraph : text.paragraphs) {
        QTextBlockFormat block;
        // twips to pixels at 96 dpi
        block.setLeftMargin(paragraph.leftIndentTwips / 15.0);
        block.setBottomMargin(paragraph.spaceAfterTwips / 15.0);
        if (first) {
            cursor.setBlockFormat(block);
        } else {
            cursor.insertBlock(block, QTextCharFormat());
        }
        first = false;
        int wordLength = 0;
        for (const RtfRun& run : paragraph.runs) {
            cursor.insertText(WithWordBreaks(QString::fromStdString(run.text), wordLength),
                              CharFormat(run.format));
        }
    }
    cursor.endEditBlock();
}

}  // namespace linkscribe
