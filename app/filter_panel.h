#pragma once

#include <QGroupBox>

#include "conversion/frame_filter.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace linkscribe {

// The Filter group: receiver-ready, card, port, call reference and TEI filters, each a check
// box with its text field, as the conversion reads them for every frame.
class FilterPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit FilterPanel(QWidget* parent = nullptr);

    // The controls' states and texts as they are now.
    FilterSettings Settings() const;
    // The controls in the order Tab walks them: row by row, each check box before its field.
    QList<QWidget*> Controls() const;

  private:
    QCheckBox* noReceiverReady_ = nullptr;
    QCheckBox* cardNumberOn_ = nullptr;
    QComboBox* cardNumber_ = nullptr;
    QCheckBox* portNumberOn_ = nullptr;
    QComboBox* portNumber_ = nullptr;
    QCheckBox* callReferenceOn_ = nullptr;
    QLineEdit* callReference_ = nullptr;
    QCheckBox* teiOn_ = nullptr;
    QComboBox* tei_ = nullptr;
};

}  // namespace linkscribe
