/*
 * Writes the text of a decode view to an RTF file or to a printer, piece by piece as it is read.
 * Both ways turn a failure into an IoError and end their output first: the save drops its
 * temporary file, the print closes the painter. The caller has to catch, and on a failed save
 * still has the earlier file.
 */
#include "app/decode_output.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <cerrno>

#include "app/decode_view.h"
#include "app/view_text.h"
#include "common/io_error.h"
#include "dialogs/qt_text.h"
#include "text/pagination.h"
#include "text/piece_text.h"

namespace linkscribe {

void SaveViewAsRtf(const DecodeView& view, const std::string& path) {
    // QSaveFile would only fail at the commit, after writing a temporary file somewhere.
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    QSaveFile file(QFile::decodeName(path.c_str()));
    // Unbuffered, so that a short write shows at once and no truncated file is committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ThrowIoError("create file", path, file.errorString().toStdString());
    }
    // Loops because an unbuffered write may take only part of the bytes: of 100 bytes with 60
    // taken, the next round offers the last 40. The reason is read before cancelWriting, ahead of
    // any change to the file's state.
    const auto write = [&](std::string_view bytes) {
        const char* data = bytes.data();
        qint64 left = static_cast<qint64>(bytes.size());
        while (left > 0) {
            const qint64 written = file.write(data, left);
            if (written <= 0) {
                const std::string reason = file.errorString().toStdString();
                file.cancelWriting();
                ThrowIoError("write file", path, reason);
            }
            data += written;
            left -= written;
        }
    };
    try {
        WritePiecesAsRtf(view.Text(), QStringToText(view.font().family()), view.font().pointSize(),
                         write);
    } catch (...) {
        file.cancelWriting();  // a failed read of the shown file leaves the earlier save
        throw;
    }
    if (!file.commit()) ThrowIoError("write file", path, file.errorString().toStdString());
}

namespace {
// Names the output file when printing to one, otherwise the printer.
[[noreturn]] void ThrowPrintError(const QPrinter& printer, std::string_view what) {
    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    ThrowIoError(what, target.toStdString(), "the printer refused it");
}
}  // namespace

void PrintViewLines(QPrinter& printer, const DecodeView& view, const QString& jobTitle) {
    printer.setDocName(jobTitle);
    QPainter painter;
    if (!painter.begin(&printer)) ThrowPrintError(printer, "start the print job on");
    // Every line, an empty one too, advances by the font's full line height.
    const QFontMetrics metrics = painter.fontMetrics();
    PagePlacer placer(printer.height());
    int page = 0;
    try {
        ForEachPrintedLine(view.Text(), [&](std::string_view line) {
            const LinePlacement place = placer.Place(metrics.height());
            // A new page is started only when a line is placed on it, so no blank page follows the
            // last line.
            if (place.page != page) {
                if (!printer.newPage()) ThrowPrintError(printer, "start a new page on");
                page = place.page;
            }
            // drawText wants the baseline, which lies the ascent below the top of the line.
            painter.drawText(kPrintLeft, static_cast<int>(place.top) + metrics.ascent(),
                             ViewTextFromBytes(line));
        });
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end()) ThrowPrintError(printer, "end the print job on");
}

}  // namespace linkscribe
