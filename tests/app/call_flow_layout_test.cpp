// The call flow's geometry, without a widget (the offscreen platform gives the font metrics).
#include "app/call_flow_layout.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

namespace linkscribe {
namespace {

CallFlow Flow() {
    CallFlow flow;
    flow.title = "Call 1  TEI 65  CR 5 (network side)";
    flow.messages = {
        {5, "14:02:42.76", FlowSide::kNetwork, "SETUP", "from 301234567  to 567", false, ""},
        {10, "14:02:42.86", FlowSide::kUser, "ALERTING", "", false, ""},
        {12, "14:02:46.09", FlowSide::kUser, "CONNECT", "", true, "frame 11 repeated"},
        {18, "14:03:51.21", FlowSide::kNetwork, "DISCONNECT", std::string(400, 'c'), false, ""},
    };
    return flow;
}

bool Inside(const QRectF& inner, const QRectF& outer) {
    return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
}

TEST(CallFlowLayout, LanesArrowsAndLabelsStandWhereTheyBelong) {
    const QFont font(QStringLiteral("Sans"), 9);
    const CallFlow flow = Flow();
    const CallFlowLayout layout = LayOutCallFlow(flow, font);
    const QRectF whole(QPointF(0, 0), layout.size);
    EXPECT_EQ(layout.title, "Call 1  TEI 65  CR 5 (network side)");
    EXPECT_EQ(layout.lanes[0].title, "User");
    EXPECT_EQ(layout.lanes[1].title, "Network");
    const qreal user = layout.lanes[0].x;
    const qreal network = layout.lanes[1].x;
    EXPECT_LT(user, network);
    EXPECT_TRUE(Inside(layout.titleBox, whole));
    for (const CallFlowLayout::Lane& lane : layout.lanes) {
        EXPECT_NEAR(lane.titleBox.center().x(), lane.x, 0.5);
        EXPECT_LE(lane.titleBox.bottom(), layout.laneTop);
        EXPECT_GE(lane.titleBox.top(), layout.titleBox.bottom());
    }
    ASSERT_EQ(layout.arrows.size(), flow.messages.size());
    qreal above = layout.laneTop;
    for (std::size_t i = 0; i < layout.arrows.size(); ++i) {
        SCOPED_TRACE(i);
        const CallFlowLayout::Arrow& arrow = layout.arrows[i];
        const CallFlowMessage& message = flow.messages[i];
        EXPECT_EQ(arrow.frame, message.frame);
        // From the sender's lane to the other, level, in time order, rows apart.
        const bool fromUser = message.from == FlowSide::kUser;
        EXPECT_EQ(arrow.from.x(), fromUser ? user : network);
        EXPECT_EQ(arrow.to.x(), fromUser ? network : user);
        EXPECT_EQ(arrow.from.y(), arrow.to.y());
        EXPECT_GE(arrow.row.top(), above);
        above = arrow.row.bottom();
        EXPECT_LE(arrow.row.bottom(), layout.laneBottom);
        EXPECT_TRUE(arrow.row.contains(arrow.from));
        // The name above the arrow, the values below it, both between the lanes; the time left
        // of the user's lane.
        EXPECT_EQ(arrow.name, QString::fromStdString(message.name));
        EXPECT_LE(arrow.nameBox.bottom(), arrow.from.y());
        EXPECT_GE(arrow.valuesBox.top(), arrow.from.y());
        EXPECT_GE(arrow.nameBox.left(), user);
        EXPECT_LE(arrow.nameBox.right(), network);
        EXPECT_GE(arrow.valuesBox.left(), user);
        EXPECT_LE(arrow.valuesBox.right(), network);
        EXPECT_TRUE(Inside(arrow.nameBox, arrow.row));
        if (!arrow.values.isEmpty()) {
            EXPECT_TRUE(Inside(arrow.valuesBox, arrow.row));
        }
        EXPECT_LE(arrow.timeBox.right(), user);
        EXPECT_EQ(arrow.time, QString::fromStdString(message.time));
        // The problem mark right of the network's lane, only where there is a problem.
        EXPECT_EQ(arrow.problem, message.problem);
        if (arrow.problem) {
            EXPECT_GT(arrow.problemBox.left(), network);
            EXPECT_TRUE(Inside(arrow.problemBox, arrow.row));
            EXPECT_EQ(arrow.problemText, "frame 11 repeated");
        }
        EXPECT_TRUE(Inside(arrow.row, whole));
        // A click on the row is a click on the arrow.
        EXPECT_EQ(layout.ArrowAt(arrow.row.center()), static_cast<int>(i));
    }
    EXPECT_EQ(layout.ArrowAt(QPointF(1, layout.laneTop - 1)), -1);
    EXPECT_EQ(layout.ArrowAt(QPointF(1, layout.size.height() + 5)), -1);
    // The lanes as far apart as the longest name needs, values longer than that cut short.
    EXPECT_EQ(layout.arrows[0].values, "from 301234567  to 567");
    EXPECT_EQ(layout.arrows[3].fullValues, QString(400, QLatin1Char('c')));
    EXPECT_TRUE(layout.arrows[3].values.endsWith(QChar(0x2026)));
    const QFontMetricsF metrics(layout.font);
    EXPECT_GE(network - user, metrics.horizontalAdvance(QStringLiteral("DISCONNECT")));
    EXPECT_LE(network - user, metrics.horizontalAdvance(QString(91, QLatin1Char('0'))));
}

TEST(CallFlowLayout, TheTracesSidesWhenTheScriptsToldNoneAndAFlowWithoutMessages) {
    CallFlow flow;
    flow.sidesKnown = false;
    flow.title = "Call 2  CR 1";
    const CallFlowLayout empty = LayOutCallFlow(flow, QFont());
    EXPECT_EQ(empty.lanes[0].title, "Send side");
    EXPECT_EQ(empty.lanes[1].title, "Receive side");
    EXPECT_TRUE(empty.arrows.empty());
    EXPECT_GT(empty.size.width(), empty.lanes[1].x);
    EXPECT_GT(empty.size.height(), empty.laneTop);
    // A larger font, a larger picture.
    flow.messages = Flow().messages;
    QFont large;
    large.setPixelSize(30);
    QFont small;
    small.setPixelSize(10);
    const CallFlowLayout big = LayOutCallFlow(flow, large);
    const CallFlowLayout little = LayOutCallFlow(flow, small);
    EXPECT_GT(big.size.width(), little.size.width());
    EXPECT_GT(big.size.height(), 2 * little.size.height());
}

}  // namespace
}  // namespace linkscribe
