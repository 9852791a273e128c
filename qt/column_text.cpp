#include "qt/column_text.h"

#include <QPainter>
#include <algorithm>

namespace linkscribe {

QFont ColumnFont(QFont font) {
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

void DrawColumns(QPainter& painter, qreal x, qreal baseline, QString text, qreal columnWidth) {
    text.replace(u'\t', u' ');
    // Latin-1 comes from the fixed-pitch font itself, one advance a character.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c < u'\x100'; });
    if (plain) {
        painter.drawText(QPointF(x, baseline), text);
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        painter.drawText(QPointF(x + static_cast<qreal>(i) * columnWidth, baseline),
                         QString(text[i]));
    }
}

}  // namespace linkscribe
