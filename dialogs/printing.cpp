#include "dialogs/printing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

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

// Ends the walk through the lines once a preview has its pages.
struct PageLimitReached {};

class PagePainter {
  public:
    PagePainter(QPrinter& printer, QPainter& painter, const QFont& font, const PrintJob& job)
        : printer_(printer), painter_(painter), job_(job), metrics_(painter.fontMetrics()) {
        columnWidth_ = QFontMetricsF(font, &printer).horizontalAdvance(QLatin1Char('M'));
        const qreal room = static_cast<qreal>(printer.width() - kPrintLeft);
        columns_ = static_cast<int>(std::floor(room / columnWidth_ + 1e-6));
    }
    int Columns() const { return columns_; }
    int LineHeight() const { return metrics_.height(); }

    void Header(int page, int pageCount) {
        const QString pageText =
            QCoreApplication::translate("PrintLines", "page %1 of %2").arg(page).arg(pageCount);
        const qreal pageWidth = static_cast<qreal>(pageText.size()) * columnWidth_;
        const qreal right = static_cast<qreal>(printer_.width());
        const qreal nameRoom = right - kPrintLeft - pageWidth - 2 * columnWidth_;
        const QString name =
            metrics_.elidedText(job_.headerName, Qt::ElideMiddle, static_cast<int>(nameRoom));
        const qreal baseline = kPrintTopOffset + metrics_.ascent();
        DrawColumns(painter_, kPrintLeft, baseline, name, columnWidth_);
        DrawColumns(painter_, right - pageWidth, baseline, pageText, columnWidth_);
    }
    void Row(std::int64_t top, const QString& text) {
        DrawColumns(painter_, kPrintLeft, static_cast<qreal>(top) + metrics_.ascent(), text,
                    columnWidth_);
    }

  private:
    QPrinter& printer_;
    QPainter& painter_;
    const PrintJob& job_;
    const QFontMetrics metrics_;
    qreal columnWidth_ = 1;
    int columns_ = 1;
};

}  // namespace

int PrintLines(QPrinter& printer, const QFont& font, const PrintedText& text, const PrintJob& job,
               const PageProgress& progress) {
    printer.setDocName(job.title);
    QPainter painter;
    if (!painter.begin(&printer)) ThrowPrintError(printer, "start the print job on");
    // The point size on the printer's resolution, not the screen's.
    const QFont printFont(ColumnFont(font), &printer);
    painter.setFont(printFont);
    // The text height the printing surface reports; every column as wide as an M.
    PagePainter pages(printer, painter, printFont, job);
    const LineWrap wrap(pages.Columns());
    const int lineHeight = pages.LineHeight();
    const int headerHeight = kPrintHeaderRows * lineHeight;
    int printed = 0;
    try {
        std::uint64_t rows = 0;
        text.lengths([&](std::uint64_t length) { rows += wrap.RowCount(length); });
        const int pageCount = PageCountOfRows(rows, lineHeight, printer.height(), headerHeight);
        const QString mark = QString::fromLatin1(kContinuationMark.data(),
                                                 static_cast<qsizetype>(kContinuationMark.size()));
        PagePlacer placer(printer.height(), headerHeight);
        int page = -1;
        auto startPage = [&](int next) {
            if (job.pageLimit > 0 && next >= job.pageLimit) throw PageLimitReached();
            if (progress) progress(next + 1, pageCount);
            if (next > 0 && !printer.newPage()) ThrowPrintError(printer, "start a new page on");
            page = next;
            printed = page + 1;
            pages.Header(page + 1, pageCount);
        };
        startPage(0);
        try {
            text.lines([&](const QString& line) {
                const auto length = static_cast<std::uint64_t>(line.size());
                const std::uint64_t rowCount = wrap.RowCount(length);
                for (std::uint64_t i = 0; i < rowCount; ++i) {
                    const LinePlacement place = placer.Place(lineHeight);
                    if (place.page != page) startPage(place.page);
                    const RowPiece piece = wrap.Row(length, i);
                    if (rowCount == 1) {
                        pages.Row(place.top, line);
                    } else {
                        const QString cut = line.mid(static_cast<qsizetype>(piece.start),
                                                     static_cast<qsizetype>(piece.length));
                        pages.Row(place.top, piece.continued ? mark + cut : cut);
                    }
                }
            });
        } catch (const PageLimitReached&) {
            // A preview shows its first pages only.
        }
    } catch (...) {
        printer.abort();  // where the printer can: a PDF, and a CUPS queue, take what was drawn
        painter.end();
        throw;
    }
    if (!painter.end()) ThrowPrintError(printer, "end the print job on");
    return printed;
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
