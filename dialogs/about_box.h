#pragma once

#include <QDialog>

#include "common/LanguageType_tpu.h"

class QLabel;
class QPushButton;

// The About box: name, version and trace formats, all fixed texts.
class TForm2 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    // The texts are fixed; the record is not used.
    void SetText(const linkscribe::language& texts);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* Button1 = nullptr;

  public slots:
    void Button1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
