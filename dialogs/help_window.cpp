#include "dialogs/help_window.h"

#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "common/file_reading.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "qt/guarded_action.h"
#include "qt/prompts.h"
#include "qt/qt_text.h"
#include "qt/rtf_document.h"
#include "qt/window_placement.h"

namespace linkscribe {

HelpWindow::HelpWindow(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      prompts_(prompts) {
    setObjectName("Help");
    setWindowTitle(tr("Help"));
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    resize(565, 540);
    move(168, 328);

    text_ = new QTextEdit(this);
    text_->setObjectName("RichEdit1");
    text_->setReadOnly(true);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setTabChangesFocus(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
}

void HelpWindow::showEvent(QShowEvent* event) {
    KeepOnScreen(*this);  // its design place lies off a small screen
    QDialog::showEvent(event);
    // Load once the window is on the screen, so a missing-file box stands over it.
    QTimer::singleShot(0, this, [this] {
        // The guard also catches memory running out while the text is read or laid into the
        // document; no such exception may escape into Qt's event loop.
        RunGuarded([this] { LoadHelpFile(); },
                   [this](const std::string& message) {
                       prompts_.CriticalError(this, ErrorToQString(message));
                   });
    });
}

void HelpWindow::LoadHelpFile() {
    const std::string path = SupportFilePath(programFolder_, kHelpFileName);
    if (!FileExists(path)) {
        prompts_.CriticalError(this, tr("Couldn't find the help file 'ISDNHelp.rtf'!"));
        return;
    }
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const IoError& error) {
        prompts_.CriticalError(this, ErrorToQString(error.what()));
        return;
    }
    LoadRtfIntoDocument(bytes, *text_->document());
}

}  // namespace linkscribe
