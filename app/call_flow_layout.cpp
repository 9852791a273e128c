/*
 * Turns the messages of a call flow into points and rectangles. A first pass measures the texts to
 * settle the time column and the span between the lanes; a second places one row after another,
 * using those widths. Everything is measured in the one pixel-sized font kept in the layout, so a
 * painter has to draw with that font. ArrowAt goes the other way, from a point to an index.
 */
#include "app/call_flow_layout.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>

#include "app/view_text.h"

namespace linkscribe {

namespace {
QString Text(const std::string& bytes) {
    return ViewTextFromBytes(bytes);
}

// A box of width w centred on x.
QRectF Centred(qreal x, qreal top, qreal w, qreal h) {
    return {x - w / 2, top, w, h};
}
}  // namespace

int CallFlowLayout::ArrowAt(QPointF point) const {
    // Rows touch, and QRectF::contains counts the edges in, so a point on a shared edge belongs to
    // the upper row, found first.
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        if (arrows[i].row.contains(point)) return static_cast<int>(i);
    }
    return -1;
}

CallFlowLayout LayOutCallFlow(const CallFlow& flow, const QFont& screenFont) {
    CallFlowLayout layout;
    layout.font = screenFont;
    // QFontInfo gives pixels even for a font set in points; setPixelSize takes nothing below 1.
    layout.font.setPixelSize(std::max(1, QFontInfo(screenFont).pixelSize()));
    const QFontMetricsF metrics(layout.font);
    const qreal line = metrics.height();
    const qreal margin = line;
    const qreal gap = metrics.horizontalAdvance(QLatin1Char('0')) * 2;
    const qreal minSpan = metrics.horizontalAdvance(QString(30, QLatin1Char('0')));
    const qreal maxSpan = metrics.horizontalAdvance(QString(90, QLatin1Char('0')));
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };

    layout.title = Text(flow.title);
    layout.lanes[0].title = flow.sidesKnown ? QCoreApplication::translate("CallFlow", "User")
                                            : QCoreApplication::translate("CallFlow", "Send side");
    layout.lanes[1].title = flow.sidesKnown
                                ? QCoreApplication::translate("CallFlow", "Network")
                                : QCoreApplication::translate("CallFlow", "Receive side");

    qreal timeWidth = 0;
    qreal span =
        std::max({minSpan, width(layout.lanes[0].title) + gap, width(layout.lanes[1].title) + gap});
    // With digits 8 wide, gap is 16 and the span lies within 240 and 720: values 300 wide ask for
    // 332, values 900 wide are held to 720 and cut below.
    for (const CallFlowMessage& message : flow.messages) {
        timeWidth = std::max(timeWidth, width(Text(message.time)));
        span = std::max(
            {span, width(Text(message.name)) + 2 * gap, width(Text(message.values)) + 2 * gap});
    }
    span = std::min(span, maxSpan);
    // Half of the left lane's title sticks out to the left of its lane, so that much room is kept;
    // without any times their column and its gap fall away.
    const qreal left = margin + timeWidth + (timeWidth > 0 ? gap : 0) +
                       std::max(width(layout.lanes[0].title) / 2, gap);
    layout.lanes[0].x = left;
    layout.lanes[1].x = left + span;

    layout.titleBox = {margin, margin, width(layout.title), line};
    const qreal laneTitleTop = layout.titleBox.bottom() + line / 2;
    for (CallFlowLayout::Lane& lane : layout.lanes) {
        lane.titleBox = Centred(lane.x, laneTitleTop, width(lane.title), line);
    }
    layout.laneTop = laneTitleTop + line + line / 4;

    const qreal rowHeight = 2 * line + line / 2;
    const qreal markSize = line;
    const qreal markLeft = layout.lanes[1].x + std::max(width(layout.lanes[1].title) / 2, gap);
    qreal top = layout.laneTop + line / 4;
    for (const CallFlowMessage& message : flow.messages) {
        CallFlowLayout::Arrow arrow;
        arrow.frame = message.frame;
        const bool fromUser = message.from == FlowSide::kUser;
        // For a line height of 16 a row is 40 high: the name takes 0 to 16, the arrow runs at 18,
        // the values take 21 to 37.
        const qreal y = top + line + 2;
        arrow.from = {layout.lanes[fromUser ? 0 : 1].x, y};
        arrow.to = {layout.lanes[fromUser ? 1 : 0].x, y};
        arrow.time = Text(message.time);
        arrow.timeBox = {margin, y - line / 2, timeWidth, line};
        arrow.name = Text(message.name);
        const qreal middle = (layout.lanes[0].x + layout.lanes[1].x) / 2;
        arrow.nameBox = Centred(middle, top, width(arrow.name), line);
        arrow.fullValues = Text(message.values);
        // Cutting to span - gap leaves half a gap free at each lane.
        arrow.values = metrics.elidedText(arrow.fullValues, Qt::ElideRight, span - gap);
        arrow.valuesBox = Centred(middle, y + 3, width(arrow.values), line);
        arrow.problem = message.problem;
        arrow.problemText = Text(message.problemText);
        if (arrow.problem) arrow.problemBox = {markLeft, y - markSize / 2, markSize, markSize};
        // The width is provisional: a long title can widen the picture, so the loop at the end
        // stretches each row to the final size.
        arrow.row = {0, top, markLeft + markSize + margin, rowHeight};
        layout.arrows.push_back(std::move(arrow));
        top += rowHeight;
    }
    layout.laneBottom = top + line / 4;
    const qreal right = std::max(markLeft + markSize, layout.titleBox.right());
    layout.size = {right + margin, layout.laneBottom + margin};
    for (CallFlowLayout::Arrow& arrow : layout.arrows) arrow.row.setWidth(layout.size.width());
    return layout;
}

}  // namespace linkscribe
