#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;

namespace linkscribe {

// The view's lines as they are printed: the blocks, and inside a block the lines that a line
// separator (U+2028) ends; without the empty line that a line break at the very end of the
// text leaves behind.
QStringList DocumentLines(const QTextDocument& document);

// Prints the lines as one job named jobTitle, in the printing surface's default font, laid
// out by PaginateLines. Throws IoError when the printer cannot start the job or a page.
void PrintLines(QPrinter& printer, const QStringList& lines, const QString& jobTitle);

}  // namespace linkscribe
