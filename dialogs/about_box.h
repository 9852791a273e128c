#pragma once

#include <QDialog>

namespace linkscribe {

// The About box: name, version and trace formats, all fixed texts; OK is the only way out.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace linkscribe
