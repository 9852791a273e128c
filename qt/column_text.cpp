#include "qt/column_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <algorithm>

namespace linkscribe {

QFont FixedPitchFont(const QString& family, int pointSize) {
    QFont font(family, pointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (QFontInfo(font).fixedPitch()) return font;
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    system.setPointSize(pointSize);
    if (QFontInfo(system).fixedPitch()) return system;
    // Windows names Courier New as its fixed-pitch font too, also where it is missing (Wine).
    for (const QString& candidate : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(candidate) || QFontDatabase::isPrivateFamily(candidate)) {
            continue;
        }
        const QFont installed(candidate, pointSize);
        if (QFontInfo(installed).fixedPitch()) return installed;
    }
    return font;
}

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
