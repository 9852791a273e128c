/*
 * Shows the flow of one call as a scrollable picture and reports clicks on it. The view holds the
 * flow, its layout and the chosen frame; the canvas keeps no copy but reads them through its
 * reference to the view. SetFlow and a font change both end in Relayout, which computes the layout
 * and sizes the canvas. The buttons only emit signals, leaving the saving and printing to whoever
 * is connected.
 */
#include "app/call_flow_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/call_flow_picture.h"

namespace linkscribe {

// The picture itself, as large as its layout.
class CallFlowCanvas : public QWidget {
  public:
    explicit CallFlowCanvas(CallFlowView& view) : view_(view) {
        setObjectName(QStringLiteral("CallFlowCanvas"));
        setAccessibleName(CallFlowView::tr("Call flow"));
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!view_.hasFlow_) {
            painter.fillRect(rect(), palette().color(QPalette::Base));
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(
                rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                CallFlowView::tr("Choose a call in the call list to see its messages here."));
            return;
        }
        PaintCallFlow(painter, view_.layout_, CallFlowColours::Of(palette()), view_.chosenFrame_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !view_.hasFlow_) return;
        // The picture is painted unscaled from the canvas's corner, so a mouse position is a
        // layout position as it stands.
        const int arrow = view_.layout_.ArrowAt(event->position());
        if (arrow < 0) return;
        // Copied, not referenced: a slot on frameChosen may call SetFlow, which replaces the
        // arrows.
        const std::int32_t frame = view_.layout_.arrows[static_cast<std::size_t>(arrow)].frame;
        // The view is up to date before listeners hear of it. SetChosenFrame emits nothing and
        // returns at once for the same frame, so a listener that sets it back starts no loop.
        view_.SetChosenFrame(frame);
        emit view_.frameChosen(frame);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && view_.hasFlow_) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int at = view_.layout_.ArrowAt(help->pos());
            if (at < 0) {
                // Between arrows the hint of the last one would otherwise stay up.
                QToolTip::hideText();
                return true;
            }
            const CallFlowLayout::Arrow& arrow = view_.layout_.arrows[static_cast<std::size_t>(at)];
            QString tip = CallFlowView::tr("Frame %1: %2").arg(arrow.frame).arg(arrow.name);
            // The picture may show the values cut short, so the hint gives them whole.
            if (!arrow.fullValues.isEmpty()) tip += QStringLiteral("\n") + arrow.fullValues;
            if (arrow.problem) tip += QStringLiteral("\n") + arrow.problemText;
            QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(event);
    }

  private:
    CallFlowView& view_;
};

CallFlowView::CallFlowView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CallFlowView"));
    canvas_ = new CallFlowCanvas(*this);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("CallFlowScroll"));
    scroll_->setWidget(canvas_);
    // The canvas keeps the size Relayout gives it, and the scroll area, which owns it from
    // setWidget on, scrolls over it.
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Base);
    saveSvg_ = new QPushButton(tr("Save as S&VG..."));
    saveSvg_->setObjectName(QStringLiteral("CallFlowSaveSvg"));
    savePng_ = new QPushButton(tr("Save as P&NG..."));
    savePng_->setObjectName(QStringLiteral("CallFlowSavePng"));
    print_ = new QPushButton(tr("P&rint..."));
    print_->setObjectName(QStringLiteral("CallFlowPrint"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(saveSvg_);
    buttons->addWidget(savePng_);
    buttons->addWidget(print_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(scroll_, 1);
    connect(saveSvg_, &QPushButton::clicked, this, &CallFlowView::saveSvgWanted);
    connect(savePng_, &QPushButton::clicked, this, &CallFlowView::savePngWanted);
    connect(print_, &QPushButton::clicked, this, &CallFlowView::printWanted);
    // Comes last because it uses the buttons and the canvas made above.
    SetFlow(std::nullopt);
}

QWidget* CallFlowView::Canvas() const {
    return canvas_;
}

void CallFlowView::SetFlow(const std::optional<CallFlow>& flow) {
    // A copy is kept so that a font change can lay the flow out again without the caller. The
    // chosen frame is left as it is.
    flow_ = flow;
    hasFlow_ = flow.has_value();
    for (QPushButton* button : {saveSvg_, savePng_, print_}) button->setEnabled(hasFlow_);
    Relayout();
}

void CallFlowView::Relayout() {
    layout_ = flow_ ? LayOutCallFlow(*flow_, font()) : CallFlowLayout{};
    // toSize rounds to nearest, so 100.4 would become 100; the extra pixel makes room for the
    // fraction. Without a flow, the fixed size holds the hint text.
    const QSize size = hasFlow_ ? layout_.size.toSize() + QSize(1, 1) : QSize(240, 60);
    canvas_->resize(size);
    // A resize to the same size repaints nothing, yet the flow may have changed.
    canvas_->update();
}

void CallFlowView::SetChosenFrame(std::int32_t frame) {
    if (frame == chosenFrame_) return;
    chosenFrame_ = frame;
    canvas_->update();
    for (const CallFlowLayout::Arrow& arrow : layout_.arrows) {
        // The margin of a full row height brings the whole row into view: a row from 100 to 140
        // asks for 80 to 160. A frame without an arrow here just clears the tint.
        if (arrow.frame == frame)
            scroll_->ensureVisible(0, static_cast<int>(arrow.row.center().y()), 0,
                                   static_cast<int>(arrow.row.height()));
    }
}

void CallFlowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the font affects positions; colours are taken from the palette at each paint.
    if (event->type() == QEvent::FontChange) Relayout();
}

}  // namespace linkscribe
