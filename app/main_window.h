#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qt_script_notifier.h"
#include "app/user_prompts.h"
#include "common/LanguageType_tpu.h"
#include "conversion/conversion_host.h"
#include "script/script_unit.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QToolBar;
class TForm2;
class THelp;
class TStartUpForm;
namespace linkscribe {
class FindDialog;
class ToolPrompts;
}  // namespace linkscribe

// The main window: menus, tool bar, the decoded-text view Memo1, the Filter, Start and Status
// panels, and the life of the decoded document. Controls carry the designer's names as object
// names. Every dialog and message box goes through the injected prompts.
class TForm1 : public QMainWindow, public linkscribe::ConversionHost {
    Q_OBJECT
  public:
    // arguments: the command-line arguments without the program name. The creation sequence
    // runs here to its end, a command-line trace file included.
    TForm1(linkscribe::UserPrompts& prompts, std::vector<std::string> arguments,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows created after this one; the tools handlers open them.
    void SetToolWindows(TForm2* about, THelp* help, TStartUpForm* startUp);

    // The window title rule: file-name part of name, "  -  ", the application title.
    void SetDocumentName(const std::string& name);
    // Converts the trace file at path and shows the result. Throws IoError.
    void OpenAndConvert(const std::string& path);
    // Its last step: the view's whole text replaced by the decoded file at path (the view
    // benchmark times it on its own). Throws IoError.
    void LoadView(const std::string& path);

    const std::string& programFolder() const { return ProgramFolder; }
    const std::string& displayPath() const { return DisplayPath; }
    const std::string& documentName() const { return DocumentName; }
    const std::string& tracePath() const { return TracePath; }
    const std::string& savePath() const { return SavePath; }
    const linkscribe::language& languageTexts() const { return LanguageTexts; }
    QPlainTextEdit* memo() const { return Memo1; }

    // The conversion's view of the window.
    void SetProgressRange(int minimum, int maximum) override;
    void SetProgressPosition(int position) override;
    void SetProgressStep(int step) override;
    void StepProgress() override;
    int ProgressPosition() const override;
    void SetCaption(const std::string& text) override;
    linkscribe::FilterSettings ReadFilterSettings() override;

  public slots:
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FileExit();
    void StartButtonClick();

    // Find, printing, settings and help (Main_Unit_tools.cpp).
    void FilePrint();
    void FilePrinterSetup();
    void Suchen1Click();
    void Find();
    void StartUpSet();
    void CallHelp();
    void AboutClick();
    void FormPaint();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createView();
    void createFilterPanel();
    void createBottomPanel();
    void placeWindow();

    void FormCreate();
    void ReadLanguage();
    void ApplyLanguageTexts();

    // Document life.
    void OpenChosenFile(const std::string& path);
    void OpenCommandLineTrace();
    bool CheckFileSave();   // false when the user cancels the save prompt
    void SaveDocument();    // FileSave's steps; throws IoError
    bool SaveDocumentAs();  // false when the dialog is cancelled; throws IoError
    void WriteViewAsRtf(const std::string& path);
    bool FormCloseQuery();
    void RefuseOwnWorkFile(const std::string& path);  // throws IoError
    // temp.dat is replaced only when it holds a decode; anything else is the user's. Throws.
    void RefuseForeignDisplayFile(const std::string& displayPath);
    // Drag and drop of a trace file: true when the drop event was a trace file and is taken.
    bool TakeDroppedFile(QDropEvent* event, bool drop);
    // Runs one user action; an IoError ends it with a message box, the window stays usable.
    void Guarded(const std::function<void()>& action);
    void ShowError(const std::string& message);

    void RefreshProgress(bool force);
    QString ApplicationTitle() const;

    linkscribe::UserPrompts& prompts_;
    std::vector<std::string> arguments_;
    linkscribe::QtScriptNotifier notifier_;
    linkscribe::ScriptEngine engine_;

    // Per-window state.
    std::string ProgramFolder;
    std::string DisplayPath;
    std::string DocumentName;
    std::string TracePath;
    std::string SavePath;
    bool FirstPaint = true;
    linkscribe::language LanguageTexts;

    // The dialogs' initial folders.
    QString OpenDialogFolder;
    QString SaveDialogFolder;

    TForm2* Form2 = nullptr;
    THelp* Help = nullptr;
    TStartUpForm* StartUpForm = nullptr;

    // Find, printing and the tool windows' prompts (Main_Unit_tools.cpp), made when first used.
    linkscribe::FindDialog* FindDialog1 = nullptr;
    std::shared_ptr<QPrinter> Printer;
    std::shared_ptr<linkscribe::ToolPrompts> toolPrompts_;
    linkscribe::ToolPrompts& ToolPromptsForTools();

    // Menus and actions (one action per command, shared by menu and tool bar).
    QMenu* Datei1 = nullptr;
    QMenu* Bearbeiten1 = nullptr;
    QMenu* Hilfe1 = nullptr;
    QAction* ffnen1 = nullptr;
    QAction* Speichern1 = nullptr;
    QAction* Speichernunter1 = nullptr;
    QAction* Drucken1 = nullptr;
    QAction* Druckereinrichtung1 = nullptr;
    QAction* Beenden1 = nullptr;
    QAction* Objekt1 = nullptr;
    QAction* Suchen1 = nullptr;
    QAction* Hilfe = nullptr;
    QAction* About = nullptr;
    QToolBar* ToolBar1 = nullptr;

    QPlainTextEdit* Memo1 = nullptr;

    QGroupBox* Filter_Panel = nullptr;
    QCheckBox* RR = nullptr;
    QCheckBox* CardNumberCheckBox = nullptr;
    QComboBox* CardNumberCB = nullptr;
    QCheckBox* PortNumberCheckBox = nullptr;
    QComboBox* PortNumberCB = nullptr;
    QCheckBox* CRCheckBox = nullptr;
    QLineEdit* CR_Edit = nullptr;
    QCheckBox* TEICheckBox = nullptr;
    QComboBox* TEI_CB = nullptr;
    QGroupBox* Start_Panel = nullptr;
    QPushButton* StartButton = nullptr;
    QGroupBox* Progress = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The conversion's progress, shown at most every kRepaintMs.
    linkscribe::ProgressModel progress_;
    QString pendingCaption_;
    bool captionPending_ = false;
    QElapsedTimer sinceRepaint_;
    bool converting_ = false;
    bool firstPaintQueued_ = false;
};
