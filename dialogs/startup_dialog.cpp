#include "dialogs/startup_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/paths.h"
#include "qt/atomic_file.h"
#include "qt/guarded_action.h"
#include "qt/prompts.h"
#include "qt/qt_text.h"
#include "qt/window_placement.h"
#include "text/startup_settings.h"

namespace linkscribe {

StartupDialog::StartupDialog(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      prompts_(prompts) {
    setObjectName("StartUpForm");
    setWindowTitle("Customize");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(482, 159);

    folderEdit_ = new QLineEdit(this);
    folderEdit_->setObjectName("DefaultFolderEdit");
    folderEdit_->setGeometry(8, 32, 377, 21);
    folderLabel_ = new QLabel("Default Folder", this);
    folderLabel_->setObjectName("DefaultFolderLabel");
    folderLabel_->move(8, 16);  // labels size themselves to their captions
    // The buddy passes on the focus when a caption contains an '&' shortcut.
    folderLabel_->setBuddy(folderEdit_);

    traceFileEdit_ = new QLineEdit(this);
    traceFileEdit_->setObjectName("DefaultTraceFileEdit");
    traceFileEdit_->setGeometry(8, 80, 377, 21);
    traceFileLabel_ = new QLabel("Default Trace File:", this);
    traceFileLabel_->setObjectName("DefaultFileLabel");
    traceFileLabel_->move(8, 64);
    traceFileLabel_->setBuddy(traceFileEdit_);

    folderLabel_->adjustSize();
    traceFileLabel_->adjustSize();

    browseButton_ = new QPushButton("Browse...", this);
    browseButton_->setObjectName("FileBrowseButton");
    browseButton_->setGeometry(400, 78, 75, 25);

    traceFileEnabled_ = new QCheckBox("Default Trace File &enabled", this);
    traceFileEnabled_->setObjectName("DefaultFileCheckBox");
    traceFileEnabled_->setGeometry(8, 112, 169, 17);

    okButton_ = new QPushButton("&OK", this);
    okButton_->setObjectName("OKButton");
    okButton_->setGeometry(312, 128, 75, 25);
    cancelButton_ = new QPushButton("&Cancel", this);
    cancelButton_->setObjectName("CancelButton");
    cancelButton_->setGeometry(400, 128, 75, 25);
    // Push buttons in a QDialog are auto-default, so Enter in an edit field would press one of
    // them. Turned off, Enter while typing a path neither saves nor opens the file dialog.
    for (QPushButton* button : {browseButton_, okButton_, cancelButton_}) {
        button->setAutoDefault(false);
    }

    // The clicked signal comes from the user's clicks, not from setChecked, so code that sets the
    // box must set the field's enabled state itself, as LoadSettings does.
    connect(traceFileEnabled_, &QCheckBox::clicked, this,
            [this] { traceFileEdit_->setEnabled(traceFileEnabled_->isChecked()); });
    connect(browseButton_, &QPushButton::clicked, this, &StartupDialog::Browse);
    connect(okButton_, &QPushButton::clicked, this, &StartupDialog::SaveAndClose);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void StartupDialog::SetUp(const std::string& programFolder, const language& texts) {
    programFolder_ = programFolder;
    setWindowTitle(TextToQString(texts[LanguageText::StartupSettingsHintAndCaption]));
    folderLabel_->setText(TextToQString(texts[LanguageText::CustomizeFolderLabel]));
    traceFileLabel_->setText(TextToQString(texts[LanguageText::CustomizeTraceFileLabel]));
    folderLabel_->adjustSize();
    traceFileLabel_->adjustSize();
    traceFileEnabled_->setText(TextToQString(texts[LanguageText::CustomizeTraceFileCheckBox]));
    browseButton_->setText(TextToQString(texts[LanguageText::CustomizeBrowseButton]));
    okButton_->setText(TextToQString(texts[LanguageText::CustomizeOkButton]));
    cancelButton_->setText(TextToQString(texts[LanguageText::CustomizeCancelButton]));
}

// Loading and saving both take the path from here, so they work on the same file for as long as
// the program folder stays the same.
std::string StartupDialog::SettingsFilePath() const {
    return SupportFilePath(programFolder_, kStartupSettingsFileName);
}

void StartupDialog::showEvent(QShowEvent* event) {
    CenterOnScreen(*this);
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Loading then would overwrite what the user has typed but not yet saved.
    if (!event->spontaneous()) LoadSettings();
}

void StartupDialog::LoadSettings() {
    const std::string path = SettingsFilePath();
    // Having no settings file is a normal state: no message appears and the fields keep what they
    // hold.
    if (!FileExists(path)) return;
    // Filled completely before any field is touched, so a failed read shows its message and leaves
    // the dialog as it was.
    StartupSettings settings;
    if (!RunGuarded(
            [&] { settings = ReadStartupSettings(path); },
            [this](const std::string& m) { prompts_.CriticalError(this, ErrorToQString(m)); })) {
        return;
    }
    // The lines are paths, kept in the platform's file-name encoding.
    folderEdit_->setText(PathToQString(settings.defaultFolder));
    traceFileEdit_->setText(PathToQString(settings.defaultTraceFile));
    traceFileEnabled_->setChecked(settings.DefaultFileEnabled());
    // Repeats the click handler's rule, since setChecked does not trigger it.
    traceFileEdit_->setEnabled(traceFileEnabled_->isChecked());
}

void StartupDialog::Browse() {
    const QString chosen = prompts_.ExistingFileName(this);
    // An empty text means the user cancelled, and the earlier path stays. The chosen one is only
    // put in the field; Cancel in this dialog still discards it.
    if (!chosen.isEmpty()) traceFileEdit_->setText(chosen);
}

void StartupDialog::SaveAndClose() {
    // The action returns nothing, so the result is false only when it ended in an error that has
    // been shown. The paths go back to the file-name encoding in which LoadSettings expects them.
    const bool written = RunGuarded(
        [this] {
            // All or nothing: a full disk keeps the earlier settings.
            WriteFileAtomically(SettingsFilePath(),
                                StartupSettingsText(PathFromQString(folderEdit_->text()),
                                                    PathFromQString(traceFileEdit_->text()),
                                                    traceFileEnabled_->isChecked()));
        },
        [this](const std::string& message) {
            prompts_.CriticalError(this, ErrorToQString(message));
        });
    // After a failed write the typed values are still in the fields, so the user can try again or
    // cancel.
    if (written) accept();  // otherwise the dialog stays open
}

}  // namespace linkscribe
