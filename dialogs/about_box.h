#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace linkscribe {

// The About box: name, version and trace formats, all fixed texts, and the program folder in
// use; OK is the only way out.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);
    // The program folder, and the installed one beneath it when there is one; each shown in
    // full as its tooltip, shortened in the middle to fit the box.
    void SetProgramFolder(const std::string& folder, const std::string& installed = {});

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* folderCaption_;
    QLabel* programFolder_;
    QLabel* installedCaption_;
    QLabel* installedFolder_;
};

}  // namespace linkscribe
