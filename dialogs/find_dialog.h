#pragma once

#include <QDialog>

#include "text/search.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace linkscribe {

// Qt has no find dialog: this is the small modeless one the main window keeps for its whole
// life. It searches forward only; Find Next emits FindNext.
class FindDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    SearchOptions Options() const;

  signals:
    void FindNext();

  private:
    QLineEdit* findEdit_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QPushButton* findNextButton_ = nullptr;
};

}  // namespace linkscribe
