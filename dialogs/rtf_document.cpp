#include "dialogs/rtf_document.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "text/rtf_reader.h"

namespace linkscribe {

void LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document) {
    const RtfText text = ReadRtf(bytes);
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
        for (const RtfRun& run : paragraph.runs) {
            QTextCharFormat format;
            format.setFontWeight(run.format.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.format.italic);
            format.setFontUnderline(run.format.underline);
            if (run.format.fixedPitch) {
                format.setFontFamilies({"Courier New", "DejaVu Sans Mono", "monospace"});
                format.setFontFixedPitch(true);
                format.setFontStyleHint(QFont::Monospace);
            }
            if (run.format.fontSizeHalfPoints > 0) {
                format.setFontPointSize(run.format.fontSizeHalfPoints / 2.0);
            }
            cursor.insertText(QString::fromStdString(run.text), format);
        }
    }
    cursor.endEditBlock();
}

}  // namespace linkscribe
