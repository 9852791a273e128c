/*
 * Shows the RTF help file in a read-only, resizable window. The constructor only builds the
 * widgets; showing the window queues FormActivate, which finds the file in the folder from
 * SetPath, reads it whole and loads it into the text edit. Errors go through the prompts, and the
 * window stays open.
 */
#include "tools/Help_Unit.h"

#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "common/file_reading.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "tools/QtText.h"
#include "tools/RtfDocument.h"
#include "tools/ToolPrompts.h"

THelp::THelp(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName("Help");
    setWindowTitle("Help");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    resize(565, 540);
    move(168, 328);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Wrapping at the widget's width keeps long lines readable without the horizontal scroll bar.
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setTabChangesFocus(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
}

// Only stores the folder, so it must be called before the queued load runs; the language has no
// effect here.
void THelp::SetPath(const QString& folder, const linkscribe::language&) {
    helpFolder_ = folder;
}

linkscribe::ToolPrompts& THelp::Prompts() const {
    return prompts_ != nullptr ? *prompts_ : linkscribe::DefaultToolPrompts();
}

void THelp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Load once the window is on the screen, so a missing-file box stands over it.
    QTimer::singleShot(0, this, &THelp::FormActivate);
}

void THelp::FormActivate() {
    const std::string path =
        linkscribe::SupportFilePath(linkscribe::PathToNative(helpFolder_), kHelpFileName);
    // A missing file gets its own message; a file that exists but fails to read is reported with
    // the exception's text below.
    if (!linkscribe::FileExists(path)) {
        Prompts().ShowToolError(this, "Couldn't find the help file 'ISDNHelp.rtf'!");
        return;
    }
    std::string bytes;
    try {
        bytes = linkscribe::ReadWholeFile(path);
    } catch (const linkscribe::IoError& error) {
        Prompts().ShowToolError(this, QString::fromStdString(error.what()));
        return;
    }
    linkscribe::LoadRtfIntoDocument(bytes, *RichEdit1->document());
}
