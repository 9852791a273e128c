#pragma once

#include <QDialog>

#include "tools/SearchUtils.h"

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

    QLineEdit* findEdit = nullptr;
    QCheckBox* wholeWordBox = nullptr;
    QCheckBox* matchCaseBox = nullptr;
    QPushButton* findNextButton = nullptr;
    QPushButton* cancelButton = nullptr;

  signals:
    void FindNext();
};

}  // namespace linkscribe
