#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>

class QPainter;
class QPrinter;

namespace linkscribe {

// The lines of a print job, handed to print one at a time, first to last.
using PrintedLines = std::function<void(const std::function<void(const QString& line)>& print)>;
// The same lines' lengths in columns (one a character), for the pagination before the job.
using PrintedLineLengths = std::function<void(const std::function<void(std::uint64_t)>& note)>;

struct PrintedText {
    PrintedLineLengths lengths;
    PrintedLines lines;
};

// What a job shows besides the lines.
struct PrintJob {
    QString title;       // the job's name in the print queue
    QString headerName;  // the trace's name, left in every page's header
    int pageLimit = 0;   // only the first pages (a preview of a long text); 0: all of them
};

// Told before each page is started (1-based, of pageCount); may throw to end the job there,
// which is then aborted where the printer can abort it.
using PageProgress = std::function<void(int page, int pageCount)>;

// Prints the lines as one job: every page headed by the trace's name and "page n of N" (N
// counted before the first page), the lines below it laid out by PagePlacer, each at x 50 in
// font at its point size, one column per character (as DrawColumns places them), every line,
// an empty one too, advancing by the font's line height. A line wider than the page goes on
// in rows behind the continuation mark (LineWrap); the page's width is the printer's, so a
// landscape page takes longer lines whole. Safe on a worker thread (Qt paints on a QPrinter
// from any one thread at a time). Returns the pages printed. Throws IoError when the printer
// cannot start the job or a page.
int PrintLines(QPrinter& printer, const QFont& font, const PrintedText& text, const PrintJob& job,
               const PageProgress& progress = {});

// Prints a picture of size (in its own pixels) that paint draws, as one job: as large as it
// is on the screen, made smaller to fit the page's width, and cut into pages from the top when
// it is longer than one. Throws IoError as PrintLines does.
void PrintPicture(QPrinter& printer, QSizeF size, const std::function<void(QPainter&)>& paint,
                  const QString& jobTitle);

}  // namespace linkscribe
