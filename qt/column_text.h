#pragma once

#include <QFont>
#include <QString>

class QPainter;

namespace linkscribe {

// The decoded text on screen and on paper: every character one column of a fixed-pitch font,
// so that the hex dump and the bit columns line up.

// family at pointSize, fixed-pitch: where it resolves to a face that is not (the family is
// not installed), the system's fixed-pitch font at that size, else the first fixed-pitch
// family installed; the font asked for when there is none.
QFont FixedPitchFont(const QString& family, int pointSize);
// The font as such text needs it: no ligatures, no kerning.
QFont ColumnFont(QFont font);
// Draws text from x on the baseline, character i at x + i * columnWidth. A tab takes one
// column, drawn as a blank; symbols that come from wider fallback fonts keep to their column.
void DrawColumns(QPainter& painter, qreal x, qreal baseline, QString text, qreal columnWidth);

}  // namespace linkscribe
