#include "dialogs/printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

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

void PrintPicture(QPrinter& printer, QSizeF size, const std::function<void(QPainter&)>& paint,
                  const QString& jobTitle) {
    printer.setDocName(jobTitle);
    QPainter painter;
    if (!painter.begin(&printer)) ThrowPrintError(printer, "start the print job on");
    // The screen's pixels on the printer's resolution, at most the page's width.
    const qreal screenScale = printer.logicalDpiX() / 96.0;
    const qreal scale =
        std::min(screenScale, size.width() > 0 ? printer.width() / size.width() : screenScale);
    const qreal pageHeight = printer.height() / scale;  // in the picture's pixels
    try {
        for (qreal top = 0; top < size.height(); top += pageHeight) {
            if (top > 0 && !printer.newPage()) ThrowPrintError(printer, "start a new page on");
            painter.save();
            painter.scale(scale, scale);
            painter.translate(0, -top);
            painter.setClipRect(QRectF(0, top, size.width(), pageHeight));
            paint(painter);
            painter.restore();
        }
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end()) ThrowPrintError(printer, "end the print job on");
}

}  // namespace linkscribe
