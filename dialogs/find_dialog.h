#pragma once

#include <QDialog>

#include "text/search.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace linkscribe {

// Qt has no find dialog: this is the small modeless one the main window keeps for its whole
// life. Find Next (its default button, Enter) emits FindNext. By default it searches down,
// stops at the end and searches the whole text; it can search up, wrap around, and keep to the
// frames the frame list shows.
class FindDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    SearchOptions Options() const;
    bool Backward() const;  // the direction is up
    bool Wrap() const;
    bool ShownFramesOnly() const;

  signals:
    void FindNext();

  private:
    QLineEdit* findEdit_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wrap_ = nullptr;
    QCheckBox* shownFrames_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QPushButton* findNextButton_ = nullptr;
};

}  // namespace linkscribe
