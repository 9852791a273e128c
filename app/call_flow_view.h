#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/call_flow_layout.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace linkscribe {

class CallFlowCanvas;

// The call flow of one call: its picture in a scroll area, and buttons to save it as an SVG or
// PNG picture and to print it (the window asks where, and prints). A click on an arrow chooses
// its frame; the chosen frame's arrow stands out.
class CallFlowView : public QWidget {
    Q_OBJECT
  public:
    explicit CallFlowView(QWidget* parent = nullptr);

    // The flow to show; nullopt when no call is chosen.
    void SetFlow(const std::optional<CallFlow>& flow);
    bool HasFlow() const { return hasFlow_; }
    const CallFlowLayout& Layout() const { return layout_; }
    void SetChosenFrame(std::int32_t frame);
    std::int32_t ChosenFrame() const { return chosenFrame_; }
    QWidget* Canvas() const;

  signals:
    void frameChosen(std::int32_t frame);
    void saveSvgWanted();
    void savePngWanted();
    void printWanted();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    friend class CallFlowCanvas;
    void Relayout();

    std::optional<CallFlow> flow_;
    bool hasFlow_ = false;
    CallFlowLayout layout_;
    std::int32_t chosenFrame_ = 0;
    CallFlowCanvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPushButton* saveSvg_ = nullptr;
    QPushButton* savePng_ = nullptr;
    QPushButton* print_ = nullptr;
};

}  // namespace linkscribe
