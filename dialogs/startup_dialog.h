#pragma once

#include <QDialog>
#include <string>

#include "common/language_file.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace linkscribe {

class Prompts;

// The Customize dialog: edits the startup settings file in the program folder.
class StartupDialog : public QDialog {
    Q_OBJECT
  public:
    explicit StartupDialog(Prompts& prompts, QWidget* parent = nullptr);

    // Stores the program folder and takes the captions from the record (not kept).
    void SetUp(const std::string& programFolder, const language& texts);
    const std::string& ProgramFolder() const { return programFolder_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The opening step: loads the settings file into the fields when it exists.
    void LoadSettings();
    void Browse();
    void SaveAndClose();  // OK: the dialog stays open when the file cannot be written
    std::string SettingsFilePath() const;

    Prompts& prompts_;
    std::string programFolder_;
    QLabel* folderLabel_ = nullptr;
    QLineEdit* folderEdit_ = nullptr;
    QLabel* traceFileLabel_ = nullptr;
    QLineEdit* traceFileEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QCheckBox* traceFileEnabled_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace linkscribe
