// Find, printing, the Customize dialog, help and About: the handlers of the main window that
// belong to the tools.
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>

#include "app/Main_Unit.h"
#include "app/ansi_text.h"
#include "common/paths.h"
#include "tools/About_Unit.h"
#include "tools/FindDialog.h"
#include "tools/Help_Unit.h"
#include "tools/PrintDocument.h"
#include "tools/StartUp_Unit.h"
#include "tools/StartupSettings.h"
#include "tools/ToolPrompts.h"
#include "tools/ViewSearch.h"

using namespace linkscribe;

namespace {

// Every path here, the trace path and the program folder included, is in file-system bytes and
// goes through decodeName. The language texts take the other way, through AnsiToQString.
QString FromPath(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

// The tool windows ask their questions through the main window's prompts.
class ToolPromptsAdapter : public ToolPrompts {
  public:
    explicit ToolPromptsAdapter(UserPrompts& prompts) : prompts_(prompts) {}
    void ShowToolError(QWidget* parent, const QString& text) override {
        prompts_.CriticalError(parent, text);
    }
    QString ChooseExistingFile(QWidget* parent) override {
        return prompts_.ExistingFileName(parent);
    }

  private:
    UserPrompts& prompts_;
};

}  // namespace

// The adapter is made at the first call and then kept, since the tool windows are given a plain
// pointer to it: toolPrompts_ must outlive their use of that pointer.
ToolPrompts& TForm1::ToolPromptsForTools() {
    if (!toolPrompts_) toolPrompts_ = std::make_shared<ToolPromptsAdapter>(prompts_);
    return *toolPrompts_;
}

// Printing ---------------------------------------------------------------------------------

void TForm1::FilePrint() {
    // FilePrinterSetup uses the same QPrinter, made by whichever of the two runs first, so what is
    // set up there holds for the next print.
    if (!Printer) Printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Declining the dialog ends the action before anything is sent to the printer.
    if (!prompts_.PrintDialog(this, *Printer)) return;
    Guarded(
        [this] { PrintLines(*Printer, DocumentLines(*Memo1->document()), FromPath(TracePath)); });
}

void TForm1::FilePrinterSetup() {
    if (!Printer) Printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    prompts_.PrinterSetupDialog(this, *Printer);
}

// Find -------------------------------------------------------------------------------------

void TForm1::Suchen1Click() {
    // The dialog is made once, as a child of the window, and Qt deletes it with the window. The
    // connect belongs inside this branch: repeated on every call, one FindNext would run Find
    // several times.
    if (FindDialog1 == nullptr) {
        FindDialog1 = new FindDialog(this);
        connect(FindDialog1, &FindDialog::FindNext, this, &TForm1::Find);
    }
    FindDialog1->show();
    // A dialog that is already open but covered by another window has to come forward too; show()
    // alone does nothing for it.
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void TForm1::Find() {
    if (FindDialog1 == nullptr) return;
    const QString findText = FindDialog1->FindText();
    // Text and options are read from the dialog on each search, so edits made while it stays open
    // count. A hit of length 0 means nothing was found.
    const SearchHit hit =
        SearchInView(*Memo1, FindDialog1->Options(), findText, &BytesFromViewText);
    if (hit.length != 0) {
        SelectFoundText(*Memo1, hit);
        return;
    }
    prompts_.Information(FindDialog1, QStringLiteral(" '") + findText + QStringLiteral("' ") +
                                          AnsiToQString(LanguageTexts[31]));
}

// Startup settings -------------------------------------------------------------------------

void TForm1::StartUpSet() {
    if (StartUpForm == nullptr) return;
    // The prompts, folder and texts are handed over before each showing, as the window needs them
    // while it is open.
    StartUpForm->SetPrompts(&ToolPromptsForTools());
    StartUpForm->SetSetupPath(FromPath(ProgramFolder), LanguageTexts);
    prompts_.ShowModal(*StartUpForm);
}

void TForm1::FormPaint() {
    if (!FirstPaint) return;
    FirstPaint = false;  // first of all: a failure or a box must not bring the step back
    Guarded([this] {
        const std::string path = SupportFilePath(ProgramFolder, kStartupSettingsFileName);
        if (!FileExists(path)) return;
        const StartupSettings settings = ReadStartupSettings(path);
        // Taken over before the checks below, so the default folder applies even when no default
        // trace is opened.
        OpenDialogFolder = FromPath(settings.defaultFolder);
        // Any command-line argument, a "path:" one included, keeps the default trace closed.
        if (!settings.DefaultFileEnabled() || !arguments_.empty()) return;
        if (FileExists(settings.defaultTraceFile)) {
            OpenAndConvert(settings.defaultTraceFile);
            return;
        }
        // The text is put together around the bare file name: entry 40, the name in quotes, then
        // entry 39.
        prompts_.Information(this, AnsiToQString(LanguageTexts[40]) + QStringLiteral(" '") +
                                       FromPath(FileNamePart(settings.defaultTraceFile)) +
                                       QStringLiteral("' ") + AnsiToQString(LanguageTexts[39]));
    });
}

// Help and About ---------------------------------------------------------------------------

void TForm1::CallHelp() {
    if (Help == nullptr) return;
    Help->SetPrompts(&ToolPromptsForTools());
    Help->SetPath(FromPath(ProgramFolder), LanguageTexts);
    prompts_.ShowModal(*Help);
}

void TForm1::AboutClick() {
    if (Form2 == nullptr) return;
    Form2->SetText(LanguageTexts);
    prompts_.ShowModal(*Form2);
}
