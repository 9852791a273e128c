#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <vector>

#include "calls/call_flow.h"

namespace linkscribe {

// Where a call flow's parts stand, in pixels of its font: the title, the two lanes (user at
// the left, network at the right) with their titles, and one arrow a message, top to bottom
// in frame order, from the lane of its sender to the other, its time to the left, its name
// above it, its values below it, and a problem mark to the right of the lanes. No widget: the
// view, the picture files and the print draw the same layout.
struct CallFlowLayout {
    struct Lane {
        QString title;
        QRectF titleBox;
        qreal x = 0;
    };
    struct Arrow {
        std::int32_t frame = 0;
        QPointF from;
        QPointF to;
        QString time;
        QRectF timeBox;
        QString name;
        QRectF nameBox;
        QString values;  // cut short to the room there is; the whole text in fullValues
        QString fullValues;
        QRectF valuesBox;
        bool problem = false;
        QString problemText;
        QRectF problemBox;  // the mark, when problem
        QRectF row;         // a click in it chooses the frame
    };

    QFont font;  // in pixels, so that every device draws it as laid out
    QString title;
    QRectF titleBox;
    Lane lanes[2];  // FlowSide order: user, network
    qreal laneTop = 0;
    qreal laneBottom = 0;
    std::vector<Arrow> arrows;
    QSizeF size;

    // The arrow whose row holds point, -1 for none.
    int ArrowAt(QPointF point) const;
};

// Lays flow out for font. The room between the lanes fits the longest name or values, within
// bounds; longer values are cut short with an ellipsis.
CallFlowLayout LayOutCallFlow(const CallFlow& flow, const QFont& font);

}  // namespace linkscribe
