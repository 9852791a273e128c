#include "dialogs/printing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <vector>

#include "common/io_error.h"
#include "text/pagination.h"

namespace linkscribe {

QStringList DocumentLines(const QTextDocument& document) {
    QStringList lines;
    lines.reserve(document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A long document is loaded in paragraphs of many lines, each ended by a line
        // separator (U+2028).
        lines.append(block.text().split(QChar::LineSeparator));
    }
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

namespace {
[[noreturn]] void ThrowPrintError(const QPrinter& printer, std::string_view what) {
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    ThrowIoError(what, target.toStdString(), "the printer refused it");
}
}  // namespace

void PrintLines(QPrinter& printer, const QStringList& lines, const QString& jobTitle) {
    printer.setDocName(jobTitle);
    QPainter painter;
    if (!painter.begin(&printer)) ThrowPrintError(printer, "start the print job on");
    // Every line, an empty one too, advances by the font's full line height.
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<int> heights(static_cast<size_t>(lines.size()), metrics.height());
    const PrintLayout layout = PaginateLines(heights, printer.height());
    int page = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LinePlacement& place = layout.lines[static_cast<size_t>(i)];
        if (place.page != page) {
            if (!printer.newPage()) {
                painter.end();
                ThrowPrintError(printer, "start a new page on");
            }
            page = place.page;
        }
        painter.drawText(kPrintLeft, static_cast<int>(place.top) + metrics.ascent(), lines[i]);
    }
    if (!painter.end()) ThrowPrintError(printer, "end the print job on");
}

}  // namespace linkscribe
