#include "dialogs/printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "common/io_error.h"
#include "qt/column_text.h"
#include "text/pagination.h"

namespace linkscribe {

namespace {
[[noreturn]] void ThrowPrintError(const QPrinter& printer, std::string_view what) {
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    ThrowIoError(what, target.toStdString(), "the printer refused it");
}
}  // namespace

void PrintLines(QPrinter& printer, const QFont& font, const PrintedLines& lines,
                const QString& jobTitle) {
    printer.setDocName(jobTitle);
    QPainter painter;
    if (!painter.begin(&printer)) ThrowPrintError(printer, "start the print job on");
    // The point size on the printer's resolution, not the screen's.
    const QFont printFont(ColumnFont(font), &printer);
    painter.setFont(printFont);
    // The text height the printing surface reports; every column as wide as an M.
    const QFontMetrics metrics = painter.fontMetrics();
    const qreal columnWidth =
        QFontMetricsF(printFont, &printer).horizontalAdvance(QLatin1Char('M'));
    PagePlacer placer(printer.height());
    int page = 0;
    try {
        lines([&](const QString& line) {
            const LinePlacement place = placer.Place(metrics.height());
            if (place.page != page) {
                if (!printer.newPage()) ThrowPrintError(printer, "start a new page on");
                page = place.page;
            }
            DrawColumns(painter, kPrintLeft, static_cast<qreal>(place.top) + metrics.ascent(), line,
                        columnWidth);
        });
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end()) ThrowPrintError(printer, "end the print job on");
}

}  // namespace linkscribe
