#pragma once

#include <QFont>
#include <QString>
#include <functional>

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

}  // namespace linkscribe
