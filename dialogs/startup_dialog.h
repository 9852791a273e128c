#pragma once

#include <QDialog>
#include <QString>

#include "common/LanguageType_tpu.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace linkscribe {
class ToolPrompts;
}

// The Customize dialog: edits the startup settings file in the settings folder.
class TStartUpForm : public QDialog {
    Q_OBJECT
  public:
    explicit TStartUpForm(QWidget* parent = nullptr);

    // Stores the settings folder and takes the captions from the record (not kept).
    void SetSetupPath(const QString& folder, const linkscribe::language& texts);
    void SetPrompts(linkscribe::ToolPrompts* prompts) { prompts_ = prompts; }
    const QString& SettingsFolder() const { return settingsFolder_; }

    QLabel* DefaultFolderLabel = nullptr;
    QLineEdit* DefaultFolderEdit = nullptr;
    QLabel* DefaultFileLabel = nullptr;
    QLineEdit* DefaultTraceFileEdit = nullptr;
    QPushButton* FileBrowseButton = nullptr;
    QCheckBox* DefaultFileCheckBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  public slots:
    // The opening handler: loads the settings file into the fields when it exists.
    void FormCreate();
    void DefaultFileCheckBoxClick();
    void FileBrowseButtonClick();
    void OKButtonClick();
    void CancelButtonClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    linkscribe::ToolPrompts& Prompts() const;
    std::string SettingsFilePath() const;

    QString settingsFolder_;
    linkscribe::ToolPrompts* prompts_ = nullptr;
};
