/*
 * Draws a finished CallFlowLayout and sends it to the screen, a file or the printer. PaintCallFlow
 * does the drawing for all of them; callers differ in colours, scale and chosen frame. The file
 * writers build the whole file in memory first and then pass it to WriteFileAtomically, so a
 * failure to draw or encode throws before path is written.
 */
#include "app/call_flow_picture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QSvgGenerator>
#include <cmath>

#include "common/io_error.h"
#include "dialogs/printing.h"
#include "qt/atomic_file.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {

// direction is 1 for an arrow to the right and -1 for one to the left. With the tip at (100, 50),
// direction 1 and size 8, the back corners are (92, 46) and (92, 54). The fill takes the pen's
// colour, so the pen must be set first.
void DrawArrowHead(QPainter& painter, QPointF tip, qreal direction, qreal size) {
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() - direction * size, tip.y() - size / 2);
    head.lineTo(tip.x() - direction * size, tip.y() + size / 2);
    head.closeSubpath();
    painter.fillPath(head, painter.pen().color());
}

// The length is passed along because PNG data holds zero bytes, at which a plain C string would
// end.
std::string BytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

CallFlowColours CallFlowColours::Of(const QPalette& palette) {
    // The values follow the order of the struct's fields; a field moved there must move here and
    // in ForPaper too.
    return {palette.color(QPalette::Base),      palette.color(QPalette::Text),
            palette.color(QPalette::Mid),       palette.color(QPalette::Text),
            palette.color(QPalette::Highlight), QColor(0xd0, 0x20, 0x20)};
}

CallFlowColours CallFlowColours::ForPaper() {
    return {Qt::white,
            Qt::black,
            QColor(0x90, 0x90, 0x90),
            Qt::black,
            QColor(0xcc, 0xdd, 0xff),
            QColor(0xd0, 0x20, 0x20)};
}

void PaintCallFlow(QPainter& painter, const CallFlowLayout& layout, const CallFlowColours& colours,
                   std::int32_t chosenFrame) {
    const QFont& font = layout.font;
    // The painter is the caller's, perhaps already scaled; restore gives back its pen, font and
    // brush.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    painter.fillRect(QRectF(QPointF(0, 0), layout.size), colours.background);
    // The tint goes down before lanes, arrows and texts so that they lie on top of it. Frame 0 is
    // excluded, which makes the default argument mean no row.
    for (const CallFlowLayout::Arrow& arrow : layout.arrows) {
        if (arrow.frame != 0 && arrow.frame == chosenFrame) {
            QColor chosen = colours.chosen;
            chosen.setAlpha(90);
            painter.fillRect(arrow.row, chosen);
        }
    }
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(colours.text);
    painter.drawText(layout.titleBox, Qt::AlignLeft | Qt::AlignVCenter, layout.title);
    for (const CallFlowLayout::Lane& lane : layout.lanes) {
        painter.drawText(lane.titleBox, Qt::AlignCenter, lane.title);
    }
    painter.setFont(font);
    painter.setPen(QPen(colours.lane, 1, Qt::DashLine));
    for (const CallFlowLayout::Lane& lane : layout.lanes) {
        painter.drawLine(QPointF(lane.x, layout.laneTop), QPointF(lane.x, layout.laneBottom));
    }
    // The title box is one text line high, so the head grows with the font.
    const qreal head = layout.titleBox.height() / 2;
    for (const CallFlowLayout::Arrow& arrow : layout.arrows) {
        const QColor colour = arrow.problem ? colours.problem : colours.arrow;
        painter.setPen(QPen(colour, 1.5));
        const qreal direction = arrow.to.x() > arrow.from.x() ? 1 : -1;
        // The line stops at the back of the head; drawn up to the tip, its thickness would blunt
        // the point.
        painter.drawLine(arrow.from, QPointF(arrow.to.x() - direction * head, arrow.to.y()));
        DrawArrowHead(painter, arrow.to, direction, head);
        painter.setPen(colours.text);
        painter.drawText(arrow.timeBox, Qt::AlignLeft | Qt::AlignVCenter, arrow.time);
        painter.setFont(bold);
        painter.setPen(colour);
        painter.drawText(arrow.nameBox, Qt::AlignCenter, arrow.name);
        painter.setFont(font);
        painter.setPen(colours.text);
        painter.drawText(arrow.valuesBox, Qt::AlignCenter, arrow.values);
        if (arrow.problem) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours.problem);
            painter.drawEllipse(arrow.problemBox);
            painter.setPen(Qt::white);
            painter.setFont(bold);
            painter.drawText(arrow.problemBox, Qt::AlignCenter, QStringLiteral("!"));
            // The next arrow's time is drawn without setting a font, so the plain one must be back
            // by then.
            painter.setFont(font);
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.restore();
}

void WriteCallFlowSvg(const CallFlowLayout& layout, const std::string& path) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(layout.size.toSize());
    // The size is rounded to whole pixels, while the view box keeps the exact layout size, so the
    // drawing's coordinates need no change.
    svg.setViewBox(QRectF(QPointF(0, 0), layout.size));
    svg.setTitle(layout.title);
    QPainter painter;
    if (!painter.begin(&svg)) ThrowIoError("draw the picture for", path, "no SVG painter");
    PaintCallFlow(painter, layout, CallFlowColours::ForPaper());
    // QSvgGenerator writes the document out when painting ends, so the buffer may be read only
    // after this.
    painter.end();
    WriteFileAtomically(path, BytesOf(buffer.data()));
}

void WriteCallFlowPng(const CallFlowLayout& layout, const std::string& path) {
    // Twice the screen's pixels, sharp on a printed page or a large screen.
    constexpr qreal kScale = 2;
    // Rounded up so that no edge is cut off: a layout of 300.2 by 100.5 becomes 601 by 201 pixels.
    const QSize pixels(static_cast<int>(std::ceil(layout.size.width() * kScale)),
                       static_cast<int>(std::ceil(layout.size.height() * kScale)));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull()) ThrowIoError("draw the picture for", path, "too large a picture");
    // A new QImage has undefined content, and rounding up can leave a strip that the scaled
    // background does not fully cover.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        PaintCallFlow(painter, layout, CallFlowColours::ForPaper());
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) ThrowIoError("write", path, "PNG encoding failed");
    WriteFileAtomically(path, BytesOf(buffer.data()));
}

void PrintCallFlow(QPrinter& printer, const CallFlowLayout& layout, const QString& jobTitle) {
    PrintPicture(
        printer, layout.size,
        [&](QPainter& painter) { PaintCallFlow(painter, layout, CallFlowColours::ForPaper()); },
        jobTitle);
}

}  // namespace linkscribe
