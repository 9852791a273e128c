/*
 * Implements the prompt interface with calls that return only once the user has closed the dialog,
 * so they belong on the GUI thread. The classes here hold no state between calls.
 */
#pragma once

#include "qt/prompts.h"

namespace linkscribe {

// The real dialogs: QFileDialog, QMessageBox, QPrintDialog, QPageSetupDialog and
// QPrintPreviewDialog, titled with the application title.
class QtPrompts : public Prompts {
  public:
    QString OpenFileName(QWidget* parent, const FileDialog& dialog) override;
    QString SaveFileName(QWidget* parent, const FileDialog& dialog) override;
    // Takes no FileDialog request, so title, folder and filters are left at Qt's defaults.
    QString ExistingFileName(QWidget* parent) override;
    void Information(QWidget* parent, const QString& text) override;
    void CriticalError(QWidget* parent, const QString& text) override;
    SaveAnswer AskSave(QWidget* parent, const QString& text) override;
    bool PrintDialog(QWidget* parent, QPrinter& printer) override;
    void PrinterSetupDialog(QWidget* parent, QPrinter& printer) override;
    // The pages are painted by the callback for viewing only; a true result leaves the actual
    // printing to the caller.
    bool PrintPreview(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter& pages)>& paint) override;
    void ShowModal(QDialog& window) override;
    std::optional<int> AskNumber(QWidget* parent, const QString& label, int value, int minimum,
                                 int maximum) override;
};

}  // namespace linkscribe
