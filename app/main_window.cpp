#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/decode_view.h"
#include "app/document.h"
#include "app/filter_panel.h"
#include "app/font_scale.h"
#include "app/frame_list_panel.h"
#include "app/program_icons.h"
#include "app/progress_presenter.h"
#include "common/file_kind.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "common/program_folder.h"
#include "conversion/convert_trace.h"
#include "dialogs/about_box.h"
#include "dialogs/find_dialog.h"
#include "dialogs/help_window.h"
#include "dialogs/startup_dialog.h"
#include "qt/guarded_action.h"
#include "qt/prompts.h"
#include "qt/qt_text.h"
#include "qt/window_placement.h"
#include "text/command_line.h"

namespace linkscribe {

namespace {

QAction* MakeAction(QObject* owner, const char* name, const QString& text,
                    const QKeySequence& shortcut, const QString& hint, const QIcon& icon = {}) {
    auto* action = new QAction(icon, text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setToolTip(hint);
    return action;
}

QAction* AddSeparator(QWidget* bar, const char* name) {
    auto* separator = new QAction(bar);
    separator->setSeparator(true);
    separator->setObjectName(QString::fromLatin1(name));
    bar->addAction(separator);
    return separator;
}

constexpr int kFirstColumns = 100;  // of the view's font: a frame header and a decoded line
constexpr int kFirstWidth = 577;
constexpr int kFirstHeight = 563;
const QString kPlacementKey = QStringLiteral("MainWindow/geometry");
const QString kFrameListShownKey = QStringLiteral("MainWindow/frameList");
const QString kFrameListSplitKey = QStringLiteral("MainWindow/frameListSplit");
const QString kFrameListLayoutKey = QStringLiteral("MainWindow/frameListLayout");

QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

}  // namespace

MainWindow::MainWindow(Prompts& prompts, std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent),
      prompts_(prompts),
      arguments_(std::move(arguments)),
      // A message during a conversion shows over the latest count, not one up to 50 ms old.
      notifier_(prompts, this,
                [this] {
                    if (progress_) progress_->ShowNow();
                }),
      engine_(notifier_) {
    setObjectName(QStringLiteral("Form1"));
    createActions();
    createMenus();
    createToolBar();
    createView();
    createFilterPanel();
    createBottomPanel();
    createTabOrder();
    createDocument();
    placeWindow();
    FormCreate();
}

MainWindow::~MainWindow() {
    if (document_) document_->CancelAndWait();
}

void MainWindow::SetToolWindows(AboutBox* about, HelpWindow* help, StartupDialog* startup) {
    aboutBox_ = about;
    helpWindow_ = help;
    startupDialog_ = startup;
}

void MainWindow::createActions() {
    openAction_ = MakeAction(this, "ffnen1", tr("&Open..."), Qt::Key_F2, tr("Open File"),
                             ProgramIcon("open"));
    saveAction_ = MakeAction(this, "Speichern1", tr("&Save"), Qt::Key_F3, tr("Save File"),
                             ProgramIcon("save"));
    saveAsAction_ = MakeAction(this, "Speichernunter1", tr("Save &As..."), Qt::Key_F4,
                               tr("Save File As"), ProgramIcon("save-as"));
    exportCaptureAction_ = MakeAction(this, "ExportCapture", tr("E&xport to Capture..."), {},
                                      tr("The kept frames as a pcap capture, for Wireshark"));
    printAction_ =
        MakeAction(this, "Drucken1", tr("&Print"), {}, tr("Print File"), ProgramIcon("print"));
    printPreviewAction_ =
        MakeAction(this, "PrintPreview", tr("Print Pre&view..."), {}, tr("Print Preview"));
    printerSetupAction_ =
        MakeAction(this, "Druckereinrichtung1", tr("Prin&ter Setup..."), {}, QString());
    exitAction_ =
        MakeAction(this, "Beenden1", tr("&Exit"), Qt::Key_Escape, tr("Exit"), ProgramIcon("exit"));
    customizeAction_ = MakeAction(this, "Objekt1", tr("&Customize..."), {}, tr("Startup Settings"),
                                  ProgramIcon("settings"));
    findAction_ = MakeAction(this, "Suchen1", tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                             QString(), ProgramIcon("find"));
    helpAction_ =
        MakeAction(this, "Hilfe", tr("&Help"), Qt::Key_F1, tr("Help"), ProgramIcon("help"));
    aboutAction_ = MakeAction(this, "About", tr("&Info..."), {}, QString(), ProgramIcon("about"));
    frameListAction_ =
        MakeAction(this, "FrameListAction", tr("&Frame List"), QKeySequence(Qt::CTRL | Qt::Key_L),
                   tr("Frame List"), ProgramIcon("frame-list"));
    frameListAction_->setCheckable(true);
    // Takes Esc from Exit while a conversion runs; the Start group's Cancel button says so.
    cancelAction_ = MakeAction(this, "CancelConversion", tr("Cancel"), {}, QString());
    cancelAction_->setEnabled(false);
    addAction(cancelAction_);
    // The Start button's key: its mnemonic is shared with the Start and Status groups.
    startAction_ = MakeAction(this, "StartAction", tr("&Start"), Qt::Key_F5, QString());
    addAction(startAction_);

    connect(openAction_, &QAction::triggered, this, &MainWindow::FileOpen);
    connect(saveAction_, &QAction::triggered, this, &MainWindow::FileSave);
    connect(saveAsAction_, &QAction::triggered, this, &MainWindow::FileSaveAs);
    connect(exportCaptureAction_, &QAction::triggered, this, &MainWindow::ExportCapture);
    connect(printAction_, &QAction::triggered, this, &MainWindow::FilePrint);
    connect(printPreviewAction_, &QAction::triggered, this, &MainWindow::FilePrintPreview);
    connect(printerSetupAction_, &QAction::triggered, this, &MainWindow::FilePrinterSetup);
    connect(exitAction_, &QAction::triggered, this, &MainWindow::FileExit);
    connect(customizeAction_, &QAction::triggered, this, &MainWindow::StartUpSet);
    connect(findAction_, &QAction::triggered, this, &MainWindow::ShowFind);
    connect(helpAction_, &QAction::triggered, this, &MainWindow::CallHelp);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::AboutClick);
    connect(frameListAction_, &QAction::toggled, this, &MainWindow::ShowFrameList);
    connect(cancelAction_, &QAction::triggered, this, &MainWindow::CancelClick);
    connect(startAction_, &QAction::triggered, this, &MainWindow::StartButtonClick);
}

void MainWindow::createMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    fileMenu_ = menuBar()->addMenu(tr("&File"));
    fileMenu_->setObjectName(QStringLiteral("Datei1"));
    fileMenu_->addAction(openAction_);
    fileMenu_->addAction(saveAction_);
    fileMenu_->addAction(saveAsAction_);
    fileMenu_->addAction(exportCaptureAction_);
    AddSeparator(fileMenu_, "N2");
    fileMenu_->addAction(printAction_);
    fileMenu_->addAction(printPreviewAction_);
    fileMenu_->addAction(printerSetupAction_);
    AddSeparator(fileMenu_, "N1");
    fileMenu_->addAction(exitAction_);

    optionsMenu_ = menuBar()->addMenu(tr("&Options"));
    optionsMenu_->setObjectName(QStringLiteral("Bearbeiten1"));
    optionsMenu_->addAction(customizeAction_);
    optionsMenu_->addAction(findAction_);

    viewMenu_ = menuBar()->addMenu(tr("&View"));
    viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
    viewMenu_->addAction(frameListAction_);

    helpMenu_ = menuBar()->addMenu(tr("&Help"));
    helpMenu_->setObjectName(QStringLiteral("Hilfe1"));
    helpMenu_->addAction(helpAction_);
    AddSeparator(helpMenu_, "N3");
    helpMenu_->addAction(aboutAction_);
}

void MainWindow::createToolBar() {
    toolBar_ = addToolBar(tr("Tools"));
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const qreal scale = FontScale(font());
    toolBar_->setFixedHeight(Scaled(30, scale));
    toolBar_->setIconSize(QSize(Scaled(16, scale), Scaled(16, scale)));
    toolBar_->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);  // no menu that hides the tool bar

    auto button = [this, scale](QAction* action, const char* name) {
        toolBar_->addAction(action);
        QWidget* widget = toolBar_->widgetForAction(action);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setFixedHeight(Scaled(23, scale));
    };
    AddSeparator(toolBar_, "ToolButton1");
    button(openAction_, "ToolButton3");
    button(saveAction_, "ToolButton4");
    button(saveAsAction_, "ToolButton5");
    AddSeparator(toolBar_, "ToolButton6");
    AddSeparator(toolBar_, "ToolButton2");
    button(printAction_, "ToolButton7");
    button(frameListAction_, "FrameListButton");
    AddSeparator(toolBar_, "ToolButton8");
    AddSeparator(toolBar_, "ToolButton10");
    button(customizeAction_, "ToolButton9");
    button(helpAction_, "ToolButton12");
    toolBar_->widgetForAction(helpAction_)->setCursor(Qt::WhatsThisCursor);
    AddSeparator(toolBar_, "ToolButton11");
    AddSeparator(toolBar_, "ToolButton16");
    button(exitAction_, "ToolButton14");
}

void MainWindow::createView() {
    view_ = new DecodeView;
    view_->viewport()->setAcceptDrops(true);
    view_->viewport()->installEventFilter(this);
    setAcceptDrops(true);
    // Said after the paint or the key that found the file cut short, not inside it.
    connect(
        view_, &DecodeView::readFailed, this,
        [this](const QString& message) { prompts_.CriticalError(this, message); },
        Qt::QueuedConnection);

    frameList_ = new FrameListPanel(prompts_);
    frameList_->hide();
    frameList_->CallView()->setAccessibleName(tr("Call list"));
    frameList_->FrameView()->setAccessibleName(tr("Frame list"));
    for (QTableView* list : {frameList_->CallView(), frameList_->FrameView()}) {
        // Arrows move from row to row; Tab goes on to the next control, not through the cells.
        list->setTabKeyNavigation(false);
        // Where the keyboard is, seen at a glance, as in the decoded text.
        list->setStyleSheet(
            QStringLiteral("QTableView:focus { border: %1px solid palette(highlight); }")
                .arg(DecodeView::kFocusFrameWidth));
    }
    connect(frameList_, &FrameListPanel::frameChosen, this, &MainWindow::ShowFrameAt);
    textSplitter_ = new QSplitter(Qt::Horizontal);
    textSplitter_->setObjectName(QStringLiteral("TextSplitter"));
    textSplitter_->setChildrenCollapsible(false);
    textSplitter_->addWidget(view_);
    textSplitter_->addWidget(frameList_);
    textSplitter_->setStretchFactor(0, 1);
}

void MainWindow::createFilterPanel() {
    filterPanel_ = new FilterPanel;
}

void MainWindow::createBottomPanel() {
    const qreal scale = FontScale(font());
    auto* startPanel = new QGroupBox(tr("&Start"));
    startPanel->setObjectName(QStringLiteral("Start_Panel"));
    startPanel->setFixedWidth(Scaled(96, scale));
    startButton_ = new QPushButton(tr("&Start"), startPanel);
    startButton_->setObjectName(QStringLiteral("StartButton"));
    startButton_->setFixedSize(Scaled(39, scale), Scaled(41, scale));
    startButton_->setToolTip(tr("Convert the trace again with these filters (F5)"));
    cancelButton_ = new QPushButton(tr("Cancel"), startPanel);
    cancelButton_->setObjectName(QStringLiteral("CancelConversionButton"));
    cancelButton_->setToolTip(tr("Stop the conversion (Esc)"));
    cancelButton_->setFixedHeight(Scaled(41, scale));
    cancelButton_->setEnabled(false);
    auto* startLayout = new QHBoxLayout(startPanel);
    startLayout->setContentsMargins(2, 4, 2, 4);
    startLayout->setSpacing(2);
    startLayout->addWidget(startButton_);
    startLayout->addWidget(cancelButton_);
    connect(startButton_, &QPushButton::clicked, this, &MainWindow::StartButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &MainWindow::CancelClick);

    status_ = new QGroupBox(tr("&Status"));
    status_->setObjectName(QStringLiteral("Progress"));
    status_->setFixedHeight(Scaled(44, scale));
    progressBar_ = new QProgressBar(status_);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedHeight(Scaled(20, scale));
    progressBar_->setAccessibleName(tr("Conversion progress"));
    auto* statusLayout = new QVBoxLayout(status_);
    statusLayout->setContentsMargins(6, 2, 6, 2);
    statusLayout->addWidget(progressBar_);
    statusLayout->addStretch();

    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("Panel2"));
    bottom->setFixedHeight(Scaled(125, scale));
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(filterPanel_);
    topRow->addStretch();
    topRow->addWidget(startPanel);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addLayout(topRow);
    bottomLayout->addWidget(status_);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(textSplitter_, 1);
    column->addWidget(bottom);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
}

void MainWindow::createTabOrder() {
    // Tab goes round the text, the lists beside it, the filters and the Start group; the text
    // takes Tab itself and is left with Ctrl+Tab.
    QList<QWidget*> order = {view_, frameList_->CallView(), frameList_->FrameView()};
    order += filterPanel_->Controls();
    order += {startButton_, cancelButton_};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::createDocument() {
    progress_ = std::make_unique<ProgressPresenter>(*progressBar_, *this, *filterPanel_);
    document_ = std::make_unique<linkscribe::Document>(engine_, *progress_, *view_, prompts_, this);
    connect(document_.get(), &Document::NameChanged, this, &MainWindow::ShowDocumentName);
    document_->SetDecodedFrames(&frameList_->Feed());
    connect(document_.get(), &Document::ConversionStarted, this, [this] {
        frameList_->ConversionStarted(filterPanel_->Settings());
        SetConverting(true);
    });
    connect(document_.get(), &Document::ConversionEnded, this, [this] {
        SetConverting(false);
        frameList_->ConversionEnded();
        statusBar()->clearMessage();
    });
    connect(document_.get(), &Document::DecodeShown, frameList_,
            [this] { frameList_->DecodeShown(document_->TracePath()); });
    connect(document_.get(), &Document::DecodeShown, this,
            [this] { AddToStatus(ProgramFolderNotice()); });
    connect(progress_.get(), &ProgressPresenter::Shown, frameList_, &FrameListPanel::Refresh);
    connect(document_.get(), &Document::Failed, this, &MainWindow::ShowError);
    // Said in the status bar, not in a box: the empty view is no error.
    connect(document_.get(), &Document::DecodeKeptInCache, this,
            [this](const std::string& text) { statusBar()->showMessage(PathToQString(text)); });
    connect(document_.get(), &Document::NoFramesFound, this, [this](const std::string& trace) {
        // Behind the cache notice, when the same decode had one.
        AddToStatus(PathToQString(NoFramesMessage(FileNamePart(trace))));
    });
    // A save or print holds the window as a conversion does; the frame list stays as it is.
    connect(document_.get(), &Document::OutputStarted, this, [this] { SetConverting(true); });
    connect(document_.get(), &Document::OutputEnded, this, [this] { SetConverting(false); });
    connect(document_.get(), &Document::StatusChanged, this,
            [this](const std::string& text) { statusBar()->showMessage(PathToQString(text)); });
}

void MainWindow::AddToStatus(const QString& text) {
    if (text.isEmpty()) return;
    const QString before = statusBar()->currentMessage();
    statusBar()->showMessage(before.isEmpty() ? text : before + QStringLiteral("; ") + text);
}

QString MainWindow::ProgramFolderNotice() const {
    const std::string& folder = programFolders_.folder;
    const FileKind kind = folder.empty() ? FileKind::kFolder : KindOf(folder);
    if (kind == FileKind::kMissing) {
        return PathToQString("The program folder '" + folder + "' does not exist");
    }
    if (kind != FileKind::kFolder) {
        return PathToQString("The program folder '" + folder + "' is not a folder");
    }
    if (const auto missing = MissingStartScript(programFolders_)) {
        return PathToQString("No decoding scripts: '" + *missing + "' does not exist");
    }
    return {};
}

void MainWindow::placeWindow() {
    const QSettings settings = UserSettings();
    frameListSized_ = textSplitter_->restoreState(settings.value(kFrameListSplitKey).toByteArray());
    frameList_->RestoreLayout(settings.value(kFrameListLayoutKey).toByteArray());
    frameListAction_->setChecked(settings.value(kFrameListShownKey, false).toBool());
    if (RestorePlacement(*this, kPlacementKey)) return;
    // The first run: wide enough for a frame header and a decoded line, centred.
    const int textWidth =
        QFontMetrics(view_->font()).horizontalAdvance(QString(kFirstColumns, '0'));
    const int viewChrome = 2 * view_->frameWidth() + DecodeView::kLeftMargin +
                           view_->verticalScrollBar()->sizeHint().width();
    const qreal scale = FontScale(font());
    resize(std::max(Scaled(kFirstWidth, scale), textWidth + viewChrome),
           Scaled(kFirstHeight, scale));
    KeepOnScreen(*this);
    CenterOnScreen(*this);
}

void MainWindow::FormCreate() {
    firstPaint_ = true;
    // A folder argument stands alone; without one, the user's folder may lie over the
    // installed one.
    programFolders_.folder = ProgramFolderFromArguments(
        [this] {
            try {
                programFolders_ = DefaultProgramFolders(ProgramFolderPlacesOfThisProcess());
            } catch (const IoError& error) {
                // Without scripts anywhere: the current directory, as an uninstalled
                // program has it, and the reason why no other folder was found.
                ShowError(error.what());
                programFolders_ = {CurrentDirectory(), {}};
            }
            return programFolders_.folder;
        },
        arguments_);
    statusBar()->showMessage(ProgramFolderNotice());
    setWindowTitle(ApplicationTitle());
    // An unreadable language file ends the creation sequence here.
    if (!RunGuarded([this] { ReadLanguage(); }, [this](const std::string& m) { ShowError(m); })) {
        return;
    }
    engine_.SetUpScriptEngine(programFolders_.folder, languageTexts_, programFolders_.installed);
    document_->SetLanguageTexts(languageTexts_);
    document_->SetDocumentName("Untitled");
    Guarded([this] { document_->OpenCommandLineTrace(arguments_); });
}

void MainWindow::ReadLanguage() {
    languageTexts_ = LoadLanguageFile(programFolders_.FileToRead(kLanguageFileName));
    ApplyLanguageTexts();
}

void MainWindow::ApplyLanguageTexts() {
    using enum LanguageText;
    auto text = [this](LanguageText n) { return TextToQString(languageTexts_[n]); };
    QGuiApplication::setApplicationDisplayName(text(ApplicationTitle));
    fileMenu_->setTitle(text(FileMenu));
    openAction_->setText(text(OpenItem));
    saveAction_->setText(text(SaveItem));
    saveAsAction_->setText(text(SaveAsItem));
    printAction_->setText(text(PrintItem));
    printerSetupAction_->setText(text(PrinterSetupItem));
    exitAction_->setText(text(ExitItem));
    optionsMenu_->setTitle(text(OptionsMenu));
    customizeAction_->setText(text(CustomizeItem));
    findAction_->setText(text(FindItem));
    helpMenu_->setTitle(text(HelpMenuAndItem));
    helpAction_->setText(text(HelpMenuAndItem));
    aboutAction_->setText(text(InfoItem));
    status_->setTitle(text(StatusGroup));
    const std::pair<QAction*, LanguageText> hints[] = {
        {openAction_, OpenHint},
        {saveAction_, SaveHintAndPrompt},
        {saveAsAction_, SaveAsHint},
        {printAction_, PrintHint},
        {customizeAction_, StartupSettingsHintAndCaption},
        {helpAction_, HelpHint},
        {exitAction_, ExitHint},
    };
    for (auto [action, n] : hints) {
        action->setToolTip(text(n));
        // An empty hint must stay empty: QAction would fall back to the menu caption.
        if (text(n).isEmpty()) toolBar_->widgetForAction(action)->setToolTip(QString());
    }
}

void MainWindow::ShowDocumentName(const std::string& name) {
    view_->setAccessibleDescription(PathToQString(name));
    setWindowTitle(PathToQString(FileNamePart(name)) + QStringLiteral("  -  ") +
                   ApplicationTitle());
}

template <typename Action>
void MainWindow::Guarded(Action action) {
    RunGuarded(action, [this](const std::string& message) { ShowError(message); });
}

void MainWindow::ShowError(const std::string& message) {
    prompts_.CriticalError(this, ErrorToQString(message));
}

// The document's steps -------------------------------------------------------------------

void MainWindow::FileOpen() {
    Guarded([this] { document_->FileOpen(); });
}

void MainWindow::FileSave() {
    Guarded([this] { document_->FileSave(); });
}

void MainWindow::FileSaveAs() {
    Guarded([this] { document_->FileSaveAs(); });
}

void MainWindow::ExportCapture() {
    Guarded([this] { document_->ExportCapture(); });
}

void MainWindow::StartButtonClick() {
    Guarded([this] { document_->ConvertAgain(); });
}

void MainWindow::CancelClick() {
    document_->CancelConversion();
}

void MainWindow::SetConverting(bool converting) {
    progress_->SetLive(converting);
    // One job at a time: the printer and the text are the running job's.
    for (QAction* action : {openAction_, saveAction_, saveAsAction_, exportCaptureAction_,
                            printAction_, printPreviewAction_, printerSetupAction_}) {
        action->setEnabled(!converting);
    }
    startButton_->setEnabled(!converting);
    startAction_->setEnabled(!converting);
    filterPanel_->setEnabled(!converting);
    view_->SetReadOnly(converting);
    cancelButton_->setEnabled(converting);
    cancelAction_->setEnabled(converting);
    exitAction_->setShortcut(converting ? QKeySequence() : QKeySequence(Qt::Key_Escape));
    cancelAction_->setShortcut(converting ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}

void MainWindow::FileExit() {
    close();
}

void MainWindow::CloseAfterSignal() {
    document_->CancelAndWait();
    try {
        document_->DeleteDisplayFile();
    } catch (const IoError&) {
        // Nobody is left to be told: the process ends now.
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A conversion is stopped first; its output goes, and closing goes on as without it.
    document_->CancelAndWait();
    // A failed save or delete keeps the window open.
    const bool closing = RunGuarded(
        [this] {
            // Yes in the save prompt saves first; its success closes the window again.
            const auto closeAfterSave = [this] {
                QMetaObject::invokeMethod(
                    this, [this] { close(); }, Qt::QueuedConnection);
            };
            if (!document_->QueryClose(closeAfterSave)) return false;
            document_->DeleteDisplayFile();
            SavePlacement(*this, kPlacementKey);
            QSettings settings = UserSettings();
            settings.setValue(kFrameListShownKey, frameListAction_->isChecked());
            settings.setValue(kFrameListSplitKey, textSplitter_->saveState());
            settings.setValue(kFrameListLayoutKey, frameList_->SaveLayout());
            return true;
        },
        [this](const std::string& message) { ShowError(message); });
    if (closing) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The first-paint step may show boxes or convert a trace: run it after this paint.
    if (firstPaint_ && !firstPaintQueued_) {
        firstPaintQueued_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::FormPaint, Qt::QueuedConnection);
    }
}

void MainWindow::FormPaint() {
    if (!firstPaint_) return;
    firstPaint_ = false;  // first of all: a failure or a box must not bring the step back
    Guarded([this] { document_->OpenStartupTrace(programFolders_.folder, !arguments_.empty()); });
}

// Printing, find, settings, help ---------------------------------------------------------

const std::shared_ptr<QPrinter>& MainWindow::Printer() {
    if (!printer_) printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
    return printer_;
}

void MainWindow::FilePrint() {
    if (document_->Busy() || !prompts_.PrintDialog(this, *Printer())) return;
    Guarded([this] { document_->FilePrint(printer_); });
}

void MainWindow::FilePrintPreview() {
    if (document_->Busy()) return;
    Guarded([this] { document_->PrintPreview(Printer()); });
}

void MainWindow::FilePrinterSetup() {
    if (document_->Busy()) return;
    prompts_.PrinterSetupDialog(this, *Printer());
}

void MainWindow::ShowFind() {
    if (findDialog_ == nullptr) {
        findDialog_ = new FindDialog(this);
        connect(findDialog_, &FindDialog::FindNext, this, &MainWindow::FindNext);
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void MainWindow::FindNext() {
    if (findDialog_ == nullptr) return;
    const QString findText = findDialog_->FindText();
    if (view_->FindNext(findDialog_->Options(), findText)) {
        frameList_->FollowTextPosition(view_->Text().FileOffsetAt(view_->SelectionStart()));
        return;
    }
    const QString notFound = TextToQString(languageTexts_[LanguageText::FindNotFoundEnd]);
    prompts_.Information(findDialog_,
                         QStringLiteral(" '") + findText + QStringLiteral("' ") + notFound);
}

void MainWindow::ShowFrameList(bool shown) {
    frameList_->setVisible(shown);
    if (!shown || frameListSized_) return;
    // The first time: room for the list's columns, most of it still for the text.
    frameListSized_ = true;
    const int width = textSplitter_->width();
    textSplitter_->setSizes({width * 3 / 5, width - width * 3 / 5});
}

void MainWindow::ShowFrameAt(std::uint64_t headerOffset) {
    // The list knows the decode as converted; the user may have edited above the frame since.
    const std::uint64_t position = view_->Text().PositionOfFileOffset(headerOffset);
    view_->SetSelection(position, position);
    view_->ScrollToLine(view_->Text().LineOf(view_->CaretPosition()));
    view_->EnsureCaretVisible();
}

void MainWindow::StartUpSet() {
    if (startupDialog_ == nullptr) return;
    startupDialog_->SetUp(programFolders_.folder, languageTexts_);
    prompts_.ShowModal(*startupDialog_);
}

void MainWindow::CallHelp() {
    if (helpWindow_ == nullptr) return;
    helpWindow_->SetProgramFolder(programFolders_.FolderHolding(kHelpFileName));
    prompts_.ShowModal(*helpWindow_);
}

void MainWindow::AboutClick() {
    if (aboutBox_ == nullptr) return;
    aboutBox_->SetProgramFolder(programFolders_.folder, programFolders_.installed);
    prompts_.ShowModal(*aboutBox_);
}

// Drag and drop ---------------------------------------------------------------------------

bool MainWindow::TakeDroppedFile(QDropEvent* event, bool drop) {
    if (document_->Busy()) return false;
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return false;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (drop) {
        // Open after the drop has finished, so the source is not kept waiting on our boxes.
        const std::string path = PathFromQString(url.toLocalFile());
        QMetaObject::invokeMethod(
            this, [this, path] { Guarded([&] { document_->OpenChosenFile(path); }); },
            Qt::QueuedConnection);
    }
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!TakeDroppedFile(event, false)) QMainWindow::dragEnterEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeDroppedFile(event, false)) QMainWindow::dragMoveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!TakeDroppedFile(event, true)) QMainWindow::dropEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                if (TakeDroppedFile(static_cast<QDropEvent*>(event), false)) return true;
                break;
            case QEvent::Drop:
                if (TakeDroppedFile(static_cast<QDropEvent*>(event), true)) return true;
                break;
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace linkscribe
