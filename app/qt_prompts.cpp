/*
 * Runs the program's dialogs modally and turns their outcome into plain values, so a caller sees
 * no dialog object. Both named file questions go through one helper that differs only in its
 * accept mode; the message boxes and the number question share the application's display name as
 * title. A dismissed dialog comes back as an empty name, Cancel, false or nullopt. The print
 * dialogs write their settings into the caller's QPrinter, and printing itself stays with the
 * caller.
 */
#include "app/qt_prompts.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace linkscribe {

namespace {

QString BoxTitle() {
    return QGuiApplication::applicationDisplayName();
}

// Opening demands a file that exists, while saving takes a new name too. The result is the full
// path of the first selected file, or an empty string after a cancel, so callers test for
// emptiness.
QString RunFileDialog(QWidget* parent, const Prompts::FileDialog& request,
                      QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    // The guard matters because first() on an empty list is not allowed.
    if (!request.filters.isEmpty()) dialog.selectNameFilter(request.filters.first());
    // The name is used as typed: no extension is added.
    dialog.setDefaultSuffix(QString());
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

QString QtPrompts::OpenFileName(QWidget* parent, const FileDialog& dialog) {
    return RunFileDialog(parent, dialog, QFileDialog::AcceptOpen);
}

QString QtPrompts::SaveFileName(QWidget* parent, const FileDialog& dialog) {
    return RunFileDialog(parent, dialog, QFileDialog::AcceptSave);
}

void QtPrompts::Information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, BoxTitle(), text);
}

void QtPrompts::CriticalError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, BoxTitle(), text);
}

// Yes is the default button, so Enter saves. Whatever is neither Yes nor No counts as Cancel, so
// closing the box never discards a document.
Prompts::SaveAnswer QtPrompts::AskSave(QWidget* parent, const QString& text) {
    auto button = QMessageBox::question(parent, BoxTitle(), text,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                        QMessageBox::Yes);
    if (button == QMessageBox::Yes) return SaveAnswer::Yes;
    if (button == QMessageBox::No) return SaveAnswer::No;
    return SaveAnswer::Cancel;
}

bool QtPrompts::PrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // The three choices of a part are switched off, so the dialog does not offer to print less
    // than the whole document.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

// The result of exec is not needed: accepting writes the page layout into printer, cancelling
// leaves it as it was.
void QtPrompts::PrinterSetupDialog(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

// True means that the user chose Print and the caller must now print; closing the preview gives
// false. paint runs on this thread while the dialog is open, and may run again when the page
// settings change, so it must be repeatable.
bool QtPrompts::PrintPreview(QWidget* parent, QPrinter& printer,
                             const std::function<void(QPrinter& pages)>& paint) {
    QPrintPreviewDialog dialog(&printer, parent);
    bool printChosen = false;
    // The dialog asks for its pages on a preview engine (a QPicture per page); its Print button
    // asks again on the printer itself, which the caller's job does on its worker instead.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* pages) {
        if (pages->paintEngine()->type() == QPaintEngine::Picture) {
            paint(*pages);
        } else {
            printChosen = true;
        }
    });
    return dialog.exec() == QDialog::Accepted && printChosen;
}

void QtPrompts::ShowModal(QDialog& window) {
    window.exec();
}

QString QtPrompts::ExistingFileName(QWidget* parent) {
    // Any file type; the chosen file must exist; no read-only box.
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// The flag is needed because getInt returns a number after a cancel as well; with it, an entered 0
// stays distinct from no answer.
std::optional<int> QtPrompts::AskNumber(QWidget* parent, const QString& label, int value,
                                        int minimum, int maximum) {
    bool accepted = false;
    const int number =
        QInputDialog::getInt(parent, BoxTitle(), label, value, minimum, maximum, 1, &accepted);
    if (!accepted) return std::nullopt;
    return number;
}

}  // namespace linkscribe
