#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QDialog;
class QPrinter;
class QWidget;

namespace linkscribe {

// Every dialog and message box of the program goes through this interface, so tests answer
// them without a modal loop. One method per kind of question; every box is titled with the
// application title.
class Prompts {
  public:
    enum class SaveAnswer { Yes, No, Cancel };

    struct FileDialog {
        FileDialog(QString folder = {}, QStringList filters = {}, QString proposedName = {},
                   QString title = {})
            : folder(std::move(folder)),
              filters(std::move(filters)),
              proposedName(std::move(proposedName)),
              title(std::move(title)) {}
        QString folder;        // initial folder, empty for the dialog's own choice
        QStringList filters;   // "description (patterns)", the first one preselected
        QString proposedName;  // the name a save dialog starts with, empty for none
        QString title;         // the dialog's caption, empty for the dialog's own
    };

    virtual ~Prompts() = default;

    // The chosen file's full path, or an empty text when the user cancels. The open dialog
    // accepts existing files only; the save dialog asks before overwriting a file.
    virtual QString OpenFileName(QWidget* parent, const FileDialog& dialog) = 0;
    virtual QString SaveFileName(QWidget* parent, const FileDialog& dialog) = 0;
    // An open dialog for any existing file (the Customize dialog's Browse); the full path, or
    // an empty text when the user cancels.
    virtual QString ExistingFileName(QWidget* parent) = 0;

    // A box with one OK button.
    virtual void Information(QWidget* parent, const QString& text) = 0;
    // An input/output error, or another failure that ends the current action; one OK button.
    virtual void CriticalError(QWidget* parent, const QString& text) = 0;
    // The save prompt: Yes, No and Cancel; closing the box counts as Cancel.
    virtual SaveAnswer AskSave(QWidget* parent, const QString& text) = 0;

    // The print dialog (printer, copies; no page range, no selection); its choices go into
    // printer. False when the user cancels.
    virtual bool PrintDialog(QWidget* parent, QPrinter& printer) = 0;
    // The printer set-up dialog (paper, orientation); its choices stay in printer.
    virtual void PrinterSetupDialog(QWidget* parent, QPrinter& printer) = 0;
    // The print preview of printer's pages, which paint draws (again whenever the dialog's
    // page set-up changes). True when the user chose Print in it (after its print dialog):
    // the caller then prints, the preview has not.
    virtual bool PrintPreview(QWidget* parent, QPrinter& printer,
                              const std::function<void(QPrinter& pages)>& paint) = 0;
    // Shows one of the program's own windows modally; returns when it is closed.
    virtual void ShowModal(QDialog& window) = 0;
    // A whole number from minimum to maximum, value proposed, asked with label; nullopt when
    // the user cancels.
    virtual std::optional<int> AskNumber(QWidget* parent, const QString& label, int value,
                                         int minimum, int maximum) = 0;
};

}  // namespace linkscribe
