/*
 * Implements the tool windows' prompts with modal Qt dialogs and provides one shared instance as
 * the default.
 */
#include "tools/ToolPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace linkscribe {

void QtToolPrompts::ShowToolError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QString(), text, QMessageBox::Ok);
}

QString QtToolPrompts::ChooseExistingFile(QWidget* parent) {
    // Any file type; the chosen file must exist; no read-only box.
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    // Cancelling gives an empty string, so callers must test for it before using the path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

ToolPrompts& DefaultToolPrompts() {
    // Created on the first call; callers get a reference and must not delete it.
    static QtToolPrompts prompts;
    return prompts;
}

}  // namespace linkscribe
