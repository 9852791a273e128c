#include "tools/StartUp_Unit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "common/io_error.h"
#include "common/paths.h"
#include "tools/QtText.h"
#include "tools/StartupSettings.h"
#include "tools/ToolPrompts.h"

using linkscribe::Cp1252ToQString;
using linkscribe::PathFromNative;
using linkscribe::PathToNative;

TStartUpForm::TStartUpForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("StartUpForm");
    setWindowTitle("Customize");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(482, 159);

    DefaultFolderEdit = new QLineEdit(this);
    DefaultFolderEdit->setObjectName("DefaultFolderEdit");
    DefaultFolderEdit->setGeometry(8, 32, 377, 21);
    DefaultFolderLabel = new QLabel("Default Folder", this);
    DefaultFolderLabel->setObjectName("DefaultFolderLabel");
    DefaultFolderLabel->move(8, 16);  // labels size themselves to their captions
    DefaultFolderLabel->setBuddy(DefaultFolderEdit);

    DefaultTraceFileEdit = new QLineEdit(this);
    DefaultTraceFileEdit->setObjectName("DefaultTraceFileEdit");
    DefaultTraceFileEdit->setGeometry(8, 80, 377, 21);
    DefaultFileLabel = new QLabel("Default Trace File:", this);
    DefaultFileLabel->setObjectName("DefaultFileLabel");
    DefaultFileLabel->move(8, 64);
    DefaultFileLabel->setBuddy(DefaultTraceFileEdit);

    DefaultFolderLabel->adjustSize();
    DefaultFileLabel->adjustSize();

    FileBrowseButton = new QPushButton("Browse...", this);
    FileBrowseButton->setObjectName("FileBrowseButton");
    FileBrowseButton->setGeometry(400, 78, 75, 25);

    DefaultFileCheckBox = new QCheckBox("Default Trace File &enabled", this);
    DefaultFileCheckBox->setObjectName("DefaultFileCheckBox");
    DefaultFileCheckBox->setGeometry(8, 112, 169, 17);

    OKButton = new QPushButton("&OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(312, 128, 75, 25);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(400, 128, 75, 25);
    for (QPushButton* button : {FileBrowseButton, OKButton, CancelButton}) {
        button->setAutoDefault(false);
    }

    connect(DefaultFileCheckBox, &QCheckBox::clicked, this,
            &TStartUpForm::DefaultFileCheckBoxClick);
    connect(FileBrowseButton, &QPushButton::clicked, this, &TStartUpForm::FileBrowseButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TStartUpForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TStartUpForm::CancelButtonClick);
}

void TStartUpForm::SetSetupPath(const QString& folder, const linkscribe::language& texts) {
    settingsFolder_ = folder;
    setWindowTitle(Cp1252ToQString(texts[25]));
    DefaultFolderLabel->setText(Cp1252ToQString(texts[49]));
    DefaultFileLabel->setText(Cp1252ToQString(texts[33]));
    DefaultFolderLabel->adjustSize();
    DefaultFileLabel->adjustSize();
    DefaultFileCheckBox->setText(Cp1252ToQString(texts[34]));
    FileBrowseButton->setText(Cp1252ToQString(texts[50]));
    OKButton->setText(Cp1252ToQString(texts[19]));
    CancelButton->setText(Cp1252ToQString(texts[18]));
}

linkscribe::ToolPrompts& TStartUpForm::Prompts() const {
    return prompts_ != nullptr ? *prompts_ : linkscribe::DefaultToolPrompts();
}

std::string TStartUpForm::SettingsFilePath() const {
    return linkscribe::SupportFilePath(PathToNative(settingsFolder_),
                                       linkscribe::kStartupSettingsFileName);
}

void TStartUpForm::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormCreate();
}

void TStartUpForm::FormCreate() {
    const std::string path = SettingsFilePath();
    if (!linkscribe::FileExists(path)) return;
    linkscribe::StartupSettings settings;
    try {
        settings = linkscribe::ReadStartupSettings(path);
    } catch (const linkscribe::IoError& error) {
        Prompts().ShowToolError(this, QString::fromStdString(error.what()));
        return;
    }
    // The lines are paths, kept in the platform's file-name encoding.
    DefaultFolderEdit->setText(PathFromNative(settings.defaultFolder));
    DefaultTraceFileEdit->setText(PathFromNative(settings.defaultTraceFile));
    DefaultFileCheckBox->setChecked(settings.DefaultFileEnabled());
    DefaultTraceFileEdit->setEnabled(DefaultFileCheckBox->isChecked());
}

void TStartUpForm::DefaultFileCheckBoxClick() {
    DefaultTraceFileEdit->setEnabled(DefaultFileCheckBox->isChecked());
}

void TStartUpForm::FileBrowseButtonClick() {
    const QString chosen = Prompts().ChooseExistingFile(this);
    if (!chosen.isEmpty()) DefaultTraceFileEdit->setText(chosen);
}

void TStartUpForm::OKButtonClick() {
    try {
        linkscribe::WriteStartupSettings(
            SettingsFilePath(), PathToNative(DefaultFolderEdit->text()),
            PathToNative(DefaultTraceFileEdit->text()), DefaultFileCheckBox->isChecked());
    } catch (const linkscribe::IoError& error) {
        Prompts().ShowToolError(this, QString::fromStdString(error.what()));
        return;  // the dialog stays open
    }
    accept();
}

void TStartUpForm::CancelButtonClick() {
    reject();
}
