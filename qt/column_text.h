#pragma once

#include <QFont>
#include <QString>

class QPainter;

namespace linkscribe {

// The decoded text on screen and on paper: every character one column of a fixed-pitch font,
// so that the hex dump and the bit columns line up.

// The font as such text needs it: no ligatures, no kerning.
QFont ColumnFont(QFont font);
// Draws text from x on the baseline, character i at x + i * columnWidth. A tab takes one
// column, drawn as a blank; symbols that come from wider fallback fonts keep to their column.
void DrawColumns(QPainter& painter, qreal x, qreal baseline, QString text, qreal columnWidth);

}  // namespace linkscribe
