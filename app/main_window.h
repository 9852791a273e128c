#pragma once

#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/qt_script_notifier.h"
#include "common/language_file.h"
#include "common/program_folder.h"
#include "script/script_engine.h"

class QAction;
class QDockWidget;
class QGroupBox;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolBar;

namespace linkscribe {

class AboutBox;
class CallFlowView;
class DecodeView;
class Document;
class FilterPanel;
class FindDialog;
class FrameListPanel;
class HelpWindow;
class ProgressPresenter;
class Prompts;
class RecentFilesMenu;
class StartupDialog;

// The main window: builds the menus, the tool bar, the decode view and the bottom panels, and
// connects them to the document, the filter panel, the progress presenter and the tool
// windows. Controls carry the designer's names as object names. Every dialog and message box
// goes through the injected prompts. While a conversion, save or print runs on its worker thread,
// what would start another job or change the document is disabled, and Cancel (Esc) stops it.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // arguments: the command-line arguments without the program name. The creation sequence
    // runs here to its end, a command-line trace file included.
    MainWindow(Prompts& prompts, std::vector<std::string> arguments, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows created after this one; the tools handlers open them.
    void SetToolWindows(AboutBox* about, HelpWindow* help, StartupDialog* startup);
    // After a fatal signal ended the event loop: the conversion stopped, temp.dat and the
    // cache folder removed as at a normal exit; nothing is asked, nothing else saved.
    void CloseAfterSignal();

    const std::string& ProgramFolder() const { return programFolders_.folder; }
    // Where the files the program folder lacks come from; empty when it stands alone.
    const std::string& InstalledFolder() const { return programFolders_.installed; }
    const language& LanguageTexts() const { return languageTexts_; }
    linkscribe::Document& CurrentDocument() { return *document_; }
    RecentFilesMenu* RecentFiles() const { return recentMenu_; }
    DecodeView* View() const { return view_; }
    FrameListPanel* FrameList() const { return frameList_; }
    CallFlowView* FlowView() const { return callFlowView_; }
    // How long after a conversion has ended Esc does not close the window: the Esc meant for
    // Cancel that came too late (1 s unless set).
    void SetEscapeGrace(int milliseconds) { escapeGraceMs_ = milliseconds; }

  public slots:
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void ExportCapture();
    void FileExit();
    void StartButtonClick();
    void CancelClick();
    void FilePrint();
    void FilePrintPreview();
    void FilePrinterSetup();
    void ShowFind();
    // The find dialog's Find Next (in its direction); Find Next and Previous of the keys.
    void FindNext();
    void FindForward();
    void FindBackward();
    void ShowFrameList(bool shown);
    void GoToFrame();
    // F6: from the frame list to the text and back.
    void SwitchListAndText();
    void FocusFrameFilter();
    void ShowCallFlow();
    void SaveCallFlow(bool png);
    void PrintCallFlow();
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
    void createCallFlow();
    void createTabOrder();
    void createDocument();
    void placeWindow();
    // Scrolls the frame's header line (at offset) to the top of the text, the caret on it.
    void ShowFrameAt(std::uint64_t headerOffset);

    void FormCreate();
    void ReadLanguage();
    void ApplyLanguageTexts();
    // The window title rule: file-name part of name, "  -  ", the application title.
    void ShowDocumentName(const std::string& name);
    // Drag and drop of a trace file: true when the drop event was a trace file and is taken.
    bool TakeDroppedFile(QDropEvent* event, bool drop);
    // Runs one user action; an IoError ends it with a message box, the window stays usable.
    template <typename Action>
    void Guarded(Action action);
    void ShowError(const std::string& message);
    // Adds text to what the status bar says (after a cache or no-frames notice).
    void AddToStatus(const QString& text);
    // That the program folder does not exist, or holds no decoding scripts; empty when it does.
    QString ProgramFolderNotice() const;
    // What may be used while a conversion, save or print runs, and Esc as Cancel instead of
    // Exit.
    void SetConverting(bool converting);
    // One Find step with the find dialog's text and options.
    void Find(bool backward);
    // The text and the list's share of the split, from the share last left, within bounds.
    void ApplyFrameListShare();
    double CurrentFrameListShare() const;
    // The status bar's figures of the decode shown: frames read and kept, calls.
    void ShowConversionFigures();
    void UpdateCallFlow();
    // The printer of Print, Print Preview and Printer Setup, made when first used.
    const std::shared_ptr<QPrinter>& Printer();

    Prompts& prompts_;
    std::vector<std::string> arguments_;
    ProgramFolders programFolders_;
    bool firstPaint_ = true;
    bool firstPaintQueued_ = false;
    language languageTexts_ = BuiltInLanguageTexts();  // also when the file cannot be read

    DecodeView* view_ = nullptr;
    FrameListPanel* frameList_ = nullptr;
    QSplitter* textSplitter_ = nullptr;  // the text beside the frame list
    bool frameListSized_ = false;        // the split was given or restored
    double frameListShare_ = 0.4;        // of the split's width
    QDockWidget* callFlowDock_ = nullptr;
    CallFlowView* callFlowView_ = nullptr;
    QLabel* conversionFigures_ = nullptr;  // the shown decode's frames and calls
    int escapeGraceMs_ = 1000;
    QTimer escapeGrace_;
    FilterPanel* filterPanel_ = nullptr;
    QGroupBox* status_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::unique_ptr<ProgressPresenter> progress_;
    QtScriptNotifier notifier_;
    ScriptEngine engine_;
    std::unique_ptr<linkscribe::Document> document_;

    AboutBox* aboutBox_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    StartupDialog* startupDialog_ = nullptr;
    FindDialog* findDialog_ = nullptr;  // made when first used, kept for the window's life
    std::shared_ptr<QPrinter> printer_;

    // One action per command, shared by menu and tool bar.
    QMenu* fileMenu_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    RecentFilesMenu* recentMenu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* exportCaptureAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* printPreviewAction_ = nullptr;
    QAction* printerSetupAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* customizeAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* findNextAction_ = nullptr;
    QAction* findPreviousAction_ = nullptr;
    QAction* frameListAction_ = nullptr;
    QAction* callFlowAction_ = nullptr;
    QAction* goToFrameAction_ = nullptr;
    QAction* switchFocusAction_ = nullptr;
    QAction* frameFilterAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* cancelAction_ = nullptr;  // Esc while a conversion runs
    QAction* startAction_ = nullptr;   // F5, as the Start button
    QToolBar* toolBar_ = nullptr;
};

}  // namespace linkscribe
