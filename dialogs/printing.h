#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace linkscribe {

// The lines of a print job, handed to print one at a time, first to last.
using PrintedLines = std::function<void(const std::function<void(const QString& line)>& print)>;

// Prints the lines as one job named jobTitle, laid out by PagePlacer: each line at x 50 in
// font at its point size, one column per character (as DrawColumns places them), and every
// line, an empty one too, advancing by the font's line height. Throws IoError when the
// printer cannot start the job or a page.
void PrintLines(QPrinter& printer, const QFont& font, const PrintedLines& lines,
                const QString& jobTitle);

// Prints a picture of size (in its own pixels) that paint draws, as one job: as large as it
// is on the screen, made smaller to fit the page's width, and cut into pages from the top when
// it is longer than one. Throws IoError as PrintLines does.
void PrintPicture(QPrinter& printer, QSizeF size, const std::function<void(QPainter&)>& paint,
                  const QString& jobTitle);

}  // namespace linkscribe
