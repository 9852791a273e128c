/*
 * Puts together the main window and turns its menus, tool bar, keys, drops and dialogs into calls
 * on the Document, which opens, converts, saves and prints. The constructor builds the widgets
 * first, then the document that works on them, then restores the placement and may open a
 * command-line trace. What the document does comes back as signals: they lock and unlock the
 * controls, fill the frame list and write the status bar. Text and frame list are kept in step
 * both ways through offsets in the decode as converted, which edits do not shift. Steps that can
 * fail run under RunGuarded, so that an error ends in a message box.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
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
#include <QVBoxLayout>
#include <algorithm>

#include "app/decode_view.h"
#include "app/document.h"
#include "app/filter_panel.h"
#include "app/font_scale.h"
#include "app/frame_list_panel.h"
#include "app/output_jobs.h"
#include "app/program_icons.h"
#include "app/progress_presenter.h"
#include "app/recent_files.h"
#include "app/view_text.h"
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
#include "text/find_step.h"

namespace linkscribe {

namespace {

// The shortcut works once the action is added to a widget, which is left to createMenus,
// createToolBar or an addAction on the window. The caller also connects the action. An omitted
// icon leaves it with the caption alone.
QAction* MakeAction(QObject* owner, const char* name, const QString& text,
                    const QKeySequence& shortcut, const QString& hint, const QIcon& icon = {}) {
    auto* action = new QAction(icon, text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setToolTip(hint);
    return action;
}

// Takes a menu as well as a tool bar, since both show the actions added to them as widgets. The
// separator is owned by the bar and goes with it.
QAction* AddSeparator(QWidget* bar, const char* name) {
    auto* separator = new QAction(bar);
    separator->setSeparator(true);
    separator->setObjectName(QString::fromLatin1(name));
    bar->addAction(separator);
    return separator;
}

constexpr int kFirstColumns = 100;  // of the view's font: a frame header and a decoded line
// The size of the first run, scaled by the font in placeWindow. The width is a lower bound there:
// kFirstColumns of text win when they need more.
constexpr int kFirstWidth = 577;
constexpr int kFirstHeight = 563;
const QString kPlacementKey = QStringLiteral("MainWindow/geometry");
const QString kFrameListShownKey = QStringLiteral("MainWindow/frameList");
const QString kFrameListSplitKey = QStringLiteral("MainWindow/frameListSplit");
const QString kFrameListLayoutKey = QStringLiteral("MainWindow/frameListLayout");
// The list's part of the splitter's width, a fraction between 0 and 1, so that it fits a window of
// another size at the next start.
const QString kFrameListShareKey = QStringLiteral("MainWindow/frameListShare");
const QString kFrameListColumnsKey = QStringLiteral("MainWindow/frameListColumns");
const QString kDocksKey = QStringLiteral("MainWindow/docks");
// The text and the list are never squeezed below these, in digits of the view's font.
constexpr int kTextMinimumColumns = 40;
constexpr int kListMinimumColumns = 30;

QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

}  // namespace

// The order of the steps matters. Menus and tool bar take the actions made first; the bottom panel
// lays out the splitter from createView; the tab order needs all its controls in the window; the
// document gets references to the view and the progress bar. placeWindow restores the state of
// parts that must exist by then, and FormCreate comes last because it may start a conversion.
MainWindow::MainWindow(Prompts& prompts, std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent),
      prompts_(prompts),
      arguments_(std::move(arguments)),
      // A message during a conversion shows over the latest count, not one up to 50 ms old.
      notifier_(prompts, this,
                [this] {
                    // progress_ is made in createDocument, later than this callback, so a message
                    // before that finds none.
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
    createCallFlow();
    createTabOrder();
    createDocument();
    placeWindow();
    FormCreate();
}

MainWindow::~MainWindow() {
    // A running job works with the engine, the progress and the frame feed of this window, so it
    // must have ended before they are destroyed. document_ is empty when the construction did not
    // get as far as createDocument.
    if (document_) document_->CancelAndWait();
}

// The three windows stay the caller's. They take this window as their parent and so can be made
// only after it; until this call StartUpSet, CallHelp and AboutClick do nothing.
void MainWindow::SetToolWindows(AboutBox* about, HelpWindow* help, StartupDialog* startup) {
    aboutBox_ = about;
    helpWindow_ = help;
    startupDialog_ = startup;
}

void MainWindow::createActions() {
    // Captions and hints that the language file's texts replace are not translated here.
    openAction_ = MakeAction(this, "ffnen1", QStringLiteral("&Open..."), Qt::Key_F2,
                             QStringLiteral("Open File"), ProgramIcon("open"));
    saveAction_ = MakeAction(this, "Speichern1", QStringLiteral("&Save"), Qt::Key_F3,
                             QStringLiteral("Save File"), ProgramIcon("save"));
    saveAsAction_ = MakeAction(this, "Speichernunter1", QStringLiteral("Save &As..."), Qt::Key_F4,
                               QStringLiteral("Save File As"), ProgramIcon("save-as"));
    exportCaptureAction_ = MakeAction(this, "ExportCapture", tr("E&xport to Capture..."), {},
                                      tr("The kept frames as a pcap capture, for Wireshark"));
    printAction_ =
        MakeAction(this, "Drucken1", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                   QStringLiteral("Print File"), ProgramIcon("print"));
    printPreviewAction_ =
        MakeAction(this, "PrintPreview", tr("Print Pre&view..."), {}, tr("Print Preview"));
    printerSetupAction_ =
        MakeAction(this, "Druckereinrichtung1", QStringLiteral("Prin&ter Setup..."), {}, QString());
    exitAction_ = MakeAction(this, "Beenden1", QStringLiteral("&Exit"), Qt::Key_Escape,
                             QStringLiteral("Exit"), ProgramIcon("exit"));
    customizeAction_ = MakeAction(this, "Objekt1", QStringLiteral("&Customize..."), {},
                                  QStringLiteral("Startup Settings"), ProgramIcon("settings"));
    findAction_ = MakeAction(this, "Suchen1", QStringLiteral("&Find..."),
                             QKeySequence(Qt::CTRL | Qt::Key_F), QString(), ProgramIcon("find"));
    helpAction_ = MakeAction(this, "Hilfe", QStringLiteral("&Help"), Qt::Key_F1,
                             QStringLiteral("Help"), ProgramIcon("help"));
    aboutAction_ =
        MakeAction(this, "About", QStringLiteral("&Info..."), {}, QString(), ProgramIcon("about"));
    frameListAction_ =
        MakeAction(this, "FrameListAction", tr("&Frame List"), QKeySequence(Qt::CTRL | Qt::Key_L),
                   tr("Frame List"), ProgramIcon("frame-list"));
    frameListAction_->setCheckable(true);
    // F3 is Save: Find Next and Previous take Ctrl+F3 and Shift+F3, Enter in the find dialog.
    findNextAction_ = MakeAction(this, "FindNextAction", tr("Find &Next"),
                                 QKeySequence(Qt::CTRL | Qt::Key_F3), tr("Find the next hit"));
    findPreviousAction_ =
        MakeAction(this, "FindPreviousAction", tr("Find Pre&vious"),
                   QKeySequence(Qt::SHIFT | Qt::Key_F3), tr("Find the hit before"));
    goToFrameAction_ = MakeAction(this, "GoToFrameAction", tr("&Go to Frame..."),
                                  QKeySequence(Qt::CTRL | Qt::Key_G), tr("Go to a frame number"));
    switchFocusAction_ = MakeAction(this, "SwitchFocusAction", tr("&Switch between List and Text"),
                                    Qt::Key_F6, tr("From the frame list to the text and back"));
    frameFilterAction_ =
        MakeAction(this, "FrameFilterAction", tr("Filte&r Frames"),
                   QKeySequence(Qt::CTRL | Qt::Key_Slash), tr("The frame list's filter box"));
    // Takes Esc from Exit while a conversion runs; the Start group's Cancel button says so.
    cancelAction_ = MakeAction(this, "CancelConversion", tr("Cancel"), {}, QString());
    cancelAction_->setEnabled(false);
    // It is in no menu and on no tool bar, so the window itself has to hold it, or its shortcut
    // would not work. The same goes for startAction_ below.
    addAction(cancelAction_);
    // SetConverting takes Esc away from Exit while a job runs and starts this timer at the job's
    // end; only when it fires does Esc close the window again.
    escapeGrace_.setSingleShot(true);
    connect(&escapeGrace_, &QTimer::timeout, this,
            [this] { exitAction_->setShortcut(QKeySequence(Qt::Key_Escape)); });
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
    // Connected to toggled, not triggered: placeWindow, SwitchListAndText and FocusFrameFilter
    // show the list with setChecked, which does not emit triggered.
    connect(frameListAction_, &QAction::toggled, this, &MainWindow::ShowFrameList);
    connect(findNextAction_, &QAction::triggered, this, &MainWindow::FindForward);
    connect(findPreviousAction_, &QAction::triggered, this, &MainWindow::FindBackward);
    connect(goToFrameAction_, &QAction::triggered, this, &MainWindow::GoToFrame);
    connect(switchFocusAction_, &QAction::triggered, this, &MainWindow::SwitchListAndText);
    connect(frameFilterAction_, &QAction::triggered, this, &MainWindow::FocusFrameFilter);
    connect(cancelAction_, &QAction::triggered, this, &MainWindow::CancelClick);
    connect(startAction_, &QAction::triggered, this, &MainWindow::StartButtonClick);
}

// The entries are the very actions the tool bar shows, so disabling one in SetConverting, or
// renaming it in ApplyLanguageTexts, acts on both places. The recent files are a menu of their
// own, which SetConverting disables through its menuAction().
void MainWindow::createMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("Datei1"));
    fileMenu_->addAction(openAction_);
    recentMenu_ = new RecentFilesMenu(fileMenu_);
    fileMenu_->addMenu(recentMenu_);
    connect(recentMenu_, &RecentFilesMenu::fileChosen, this, [this](const QString& path) {
        Guarded([&] { document_->OpenChosenFile(PathFromQString(path)); });
    });
    fileMenu_->addAction(saveAction_);
    fileMenu_->addAction(saveAsAction_);
    fileMenu_->addAction(exportCaptureAction_);
    AddSeparator(fileMenu_, "N2");
    fileMenu_->addAction(printAction_);
    fileMenu_->addAction(printPreviewAction_);
    fileMenu_->addAction(printerSetupAction_);
    AddSeparator(fileMenu_, "N1");
    fileMenu_->addAction(exitAction_);

    optionsMenu_ = menuBar()->addMenu(QStringLiteral("&Options"));
    optionsMenu_->setObjectName(QStringLiteral("Bearbeiten1"));
    optionsMenu_->addAction(customizeAction_);
    optionsMenu_->addAction(findAction_);
    optionsMenu_->addAction(findNextAction_);
    optionsMenu_->addAction(findPreviousAction_);

    viewMenu_ = menuBar()->addMenu(tr("&View"));
    viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
    viewMenu_->addAction(frameListAction_);
    // The call flow's action comes with its dock.
    AddSeparator(viewMenu_, "ViewSeparator");
    viewMenu_->addAction(goToFrameAction_);
    viewMenu_->addAction(frameFilterAction_);
    viewMenu_->addAction(switchFocusAction_);

    helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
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

    // widgetForAction gives a button only for an action already on the bar, so the action is added
    // before its button is named and sized.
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
    // Drag and drop events go to the viewport of a scroll area, not to the view around it, so the
    // filter that takes dropped files sits there.
    view_->viewport()->installEventFilter(this);
    setAcceptDrops(true);
    // Said after the paint or the key that found the file cut short, not inside it.
    connect(
        view_, &DecodeView::readFailed, this,
        [this](const QString& message) { prompts_.CriticalError(this, message); },
        Qt::QueuedConnection);

    frameList_ = new FrameListPanel(prompts_);
    // Hidden explicitly, it stays hidden when the window is shown, until frameListAction_ is
    // checked and ShowFrameList runs.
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
    // List and text steer each other: a chosen row moves the caret, and a moved caret selects a
    // row. This makes no loop, because FollowTextPosition selects its row without emitting
    // frameChosen.
    connect(frameList_, &FrameListPanel::frameChosen, this, &MainWindow::ShowFrameAt);
    connect(frameList_, &FrameListPanel::textWanted, this, [this] { view_->setFocus(); });
    // The list's row follows the caret wherever it goes: a binary search a move.
    connect(view_, &DecodeView::selectionChanged, this, [this] {
        // A hidden list is not kept in step; ShowFrameList catches up with the caret once when it
        // shows the list.
        if (!frameList_->isVisible()) return;
        // The caret counts in the text as edited, the list in the decode as converted, so the
        // position is translated back first.
        frameList_->FollowTextPosition(view_->Text().FileOffsetAt(view_->CaretPosition()));
    });
    textSplitter_ = new QSplitter(Qt::Horizontal);
    textSplitter_->setObjectName(QStringLiteral("TextSplitter"));
    textSplitter_->setChildrenCollapsible(false);
    textSplitter_->addWidget(view_);
    textSplitter_->addWidget(frameList_);
    textSplitter_->setStretchFactor(0, 1);
    textSplitter_->installEventFilter(this);
    // splitterMoved comes when the handle is dragged, not from setSizes. The share thus keeps what
    // the user chose, and not the widths that ApplyFrameListShare had to limit in a narrow window.
    connect(textSplitter_, &QSplitter::splitterMoved, this,
            [this] { frameListShare_ = CurrentFrameListShare(); });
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

    status_ = new QGroupBox(QStringLiteral("&Status"));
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
    // The stretch gives the text and the list all the height that is left over; the panel below
    // has a fixed one.
    column->addWidget(textSplitter_, 1);
    column->addWidget(bottom);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    conversionFigures_ = new QLabel;
    conversionFigures_->setObjectName(QStringLiteral("ConversionFigures"));
    // A permanent widget stays visible beside the messages of showMessage, so the figures of the
    // last decode outlast them.
    statusBar()->addPermanentWidget(conversionFigures_);
}

void MainWindow::createTabOrder() {
    // Tab goes round the text, the lists beside it, the filters and the Start group; the text
    // takes Tab itself and is left with Ctrl+Tab.
    QList<QWidget*> order = {view_, frameList_->FilterBox(), frameList_->CallView(),
                             frameList_->FrameView()};
    order += filterPanel_->Controls();
    order += {startButton_, cancelButton_};
    // Each call links two neighbours, so the loop starts at the second control. Qt wants both in
    // the same window, which they are once createBottomPanel has set the central widget.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::createDocument() {
    progress_ = std::make_unique<ProgressPresenter>(*progressBar_, *this);
    // The document keeps working with these objects of the window while a job runs, which is why
    // the destructor and closeEvent wait for the job first.
    document_ = std::make_unique<linkscribe::Document>(engine_, *progress_, *view_, prompts_, this);
    connect(document_.get(), &Document::NameChanged, this, &MainWindow::ShowDocumentName);
    document_->SetDecodedFrames(&frameList_->Feed());
    document_->SetOutputProgress(progress_.get());
    // Handed over as a function, so that the document gets the filter panel's settings of the
    // moment it asks, not those at creation.
    document_->SetFilterSettings([this] { return filterPanel_->Settings(); });
    connect(document_.get(), &Document::ConversionStarted, this, [this] {
        notifier_.WatchStop(document_->StopToken());
        frameList_->ConversionStarted(filterPanel_->Settings());
        SetConverting(true);
    });
    connect(document_.get(), &Document::ConversionEnded, this, [this] {
        SetConverting(false);
        frameList_->ConversionEnded();
        // A cancel leaves the bar where it was; the conversion's last report took it back.
        if (document_->LastJob().outcome == ConversionJob::Outcome::kCancelled) {
            progressBar_->setValue(0);
        }
    });
    connect(document_.get(), &Document::DecodeShown, frameList_,
            [this] { frameList_->DecodeShown(document_->TracePath()); });
    // Slots run in the order they were connected. The frame list has therefore taken over the new
    // decode, by the connection above, before the figures are read from its table and calls.
    connect(document_.get(), &Document::DecodeShown, this, &MainWindow::ShowConversionFigures);
    connect(document_.get(), &Document::DecodeShown, this,
            [this] { recentMenu_->Files().Add(PathToQString(document_->TracePath())); });
    // Until a trace is opened, or the startup settings name a folder: the last run's trace's.
    document_->SetOpenDialogFolder(recentMenu_->Files().LatestFolder());
    connect(document_.get(), &Document::DecodeShown, this,
            [this] { AddToStatus(ProgramFolderNotice()); });
    // The worker's frames reach the list through Feed(), and the rows appear on Refresh(): the
    // list grows each time the progress is shown.
    connect(progress_.get(), &ProgressPresenter::Shown, frameList_, &FrameListPanel::Refresh);
    connect(document_.get(), &Document::Failed, this, &MainWindow::ShowError);
    // Said in the status bar, not in a box: the empty view is no error.
    connect(document_.get(), &Document::DecodeKeptInCache, this,
            [this](const std::string& text) { statusBar()->showMessage(PathToQString(text)); });
    connect(document_.get(), &Document::NoFramesFound, this, [this](const std::string& trace) {
        // Behind the cache notice, when the same decode had one.
        AddToStatus(tr("No frames found in '%1': not a Tevitel, Capidog or W@tchUSB trace")
                        .arg(PathToQString(FileNamePart(trace))));
    });
    // A save or print holds the window as a conversion does; the frame list stays as it is.
    connect(document_.get(), &Document::OutputStarted, this, [this] { SetConverting(true); });
    connect(document_.get(), &Document::OutputEnded, this, [this] { SetConverting(false); });
    connect(document_.get(), &Document::StatusChanged, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
}

// Adds to the message that stands instead of replacing it: "A" followed by "B" reads "A; B". An
// empty text leaves the message as it is, so callers may pass a notice without testing it.
void MainWindow::AddToStatus(const QString& text) {
    if (text.isEmpty()) return;
    const QString before = statusBar()->currentMessage();
    statusBar()->showMessage(before.isEmpty() ? text : before + QStringLiteral("; ") + text);
}

// Gives the first problem found, or an empty text for none. The order goes from the folder itself
// to its contents: missing, then present but no folder, then without the start script. An empty
// folder name skips the first two checks and goes straight to the script.
QString MainWindow::ProgramFolderNotice() const {
    const std::string& folder = programFolders_.folder;
    const FileKind kind = folder.empty() ? FileKind::kFolder : KindOf(folder);
    if (kind == FileKind::kMissing) {
        return tr("The program folder '%1' does not exist").arg(PathToQString(folder));
    }
    if (kind != FileKind::kFolder) {
        return tr("The program folder '%1' is not a folder").arg(PathToQString(folder));
    }
    if (const auto missing = MissingStartScript(programFolders_)) {
        return tr("No decoding scripts: '%1' does not exist").arg(PathToQString(*missing));
    }
    return {};
}

void MainWindow::placeWindow() {
    const QSettings settings = UserSettings();
    bool shared = false;
    // Without a stored value, or with one that is no number, shared comes back false. The share is
    // then left alone, and so is frameListSized_, so that ShowFrameList works out a first width.
    const double share = settings.value(kFrameListShareKey).toDouble(&shared);
    if (shared && share > 0 && share < 1) {
        frameListShare_ = share;
        frameListSized_ = true;
    }
    frameList_->RestoreLayout(settings.value(kFrameListLayoutKey).toByteArray());
    frameList_->RestoreColumns(settings.value(kFrameListColumnsKey).toByteArray());
    // Docks and tool bars are recognized by their object names, so they have to exist and be named
    // before this call; a changed name loses its stored place.
    restoreState(settings.value(kDocksKey).toByteArray());
    // A stored true shows the list at once, through toggled and ShowFrameList. It has to come
    // after the share is read, or the list would be sized as if for the first time.
    frameListAction_->setChecked(settings.value(kFrameListShownKey, false).toBool());
    if (RestorePlacement(*this, kPlacementKey)) return;
    // The first run: wide enough for a frame header and a decoded line, centred.
    const int textWidth =
        QFontMetrics(view_->font()).horizontalAdvance(QString(kFirstColumns, '0'));
    // What the view needs beside the text itself: its frame on both sides, the left margin and the
    // scroll bar.
    const int viewChrome = 2 * view_->frameWidth() + DecodeView::kLeftMargin +
                           view_->verticalScrollBar()->sizeHint().width();
    const qreal scale = FontScale(font());
    // With digits 8 pixels wide, 100 columns take 800 pixels and win over the 577 of an unscaled
    // font; with a very narrow font the fixed width holds.
    resize(std::max(Scaled(kFirstWidth, scale), textWidth + viewChrome),
           Scaled(kFirstHeight, scale));
    KeepOnScreen(*this);
    CenterOnScreen(*this);
}

void MainWindow::FormCreate() {
    // Set before anything here can fail: even after the early return for an unreadable language
    // file, the first paint still queues FormPaint.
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
                // The braces also empty the installed folder, so nothing is looked up in one left
                // from before.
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
    // The engine gets its folders and texts before the last step below, which may already convert
    // a trace with them.
    engine_.SetUpScriptEngine(programFolders_.folder, languageTexts_, programFolders_.installed);
    document_->SetLanguageTexts(languageTexts_);
    document_->SetDocumentName("Untitled");
    Guarded([this] { document_->OpenCommandLineTrace(arguments_); });
}

// A failed load throws before the assignment, so the earlier texts and the captions given in
// createActions stay; FormCreate then ends its sequence.
void MainWindow::ReadLanguage() {
    languageTexts_ = LoadLanguageFile(programFolders_.FileToRead(kLanguageFileName));
    ApplyLanguageTexts();
}

void MainWindow::ApplyLanguageTexts() {
    using enum LanguageText;
    auto text = [this](LanguageText n) { return TextToQString(languageTexts_[n]); };
    // ApplicationTitle() reads this name back, so window titles set from now on carry the language
    // file's title.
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
    // Every action listed here needs a button on the tool bar: the loop below uses the result of
    // widgetForAction without a test, and that is null for an action without one.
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
        // The button takes over the action's new tool tip here, so an empty one can be forced on
        // it only afterwards.
        action->setToolTip(text(n));
        // An empty hint must stay empty: QAction would fall back to the menu caption.
        if (text(n).isEmpty()) toolBar_->widgetForAction(action)->setToolTip(QString());
    }
}

// The title shows the file name alone, such as "call.txt  -  " and the application's title, while
// the accessible description holds the whole name for screen readers.
void MainWindow::ShowDocumentName(const std::string& name) {
    view_->setAccessibleDescription(PathToQString(name));
    setWindowTitle(PathToQString(FileNamePart(name)) + QStringLiteral("  -  ") +
                   ApplicationTitle());
}

// For steps whose failure needs no more than a message. It returns nothing, so FormCreate and
// closeEvent, which must know whether the step succeeded, call RunGuarded themselves.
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

// Only asks for the stop. The controls come back with the job's end signal, through
// SetConverting(false).
void MainWindow::CancelClick() {
    document_->CancelConversion();
}

// The one switch between the idle and the busy window, for conversions as well as for saves and
// prints. An action that starts a job or changes the text belongs in the list here, or it stays
// usable while the job works.
void MainWindow::SetConverting(bool converting) {
    progress_->SetLive(converting);
    // One job at a time: the printer and the text are the running job's.
    for (QAction* action : {openAction_, saveAction_, saveAsAction_, exportCaptureAction_,
                            printAction_, printPreviewAction_, printerSetupAction_}) {
        action->setEnabled(!converting);
    }
    recentMenu_->menuAction()->setEnabled(!converting);
    startButton_->setEnabled(!converting);
    startAction_->setEnabled(!converting);
    filterPanel_->setEnabled(!converting);
    view_->SetReadOnly(converting);
    cancelButton_->setEnabled(converting);
    cancelAction_->setEnabled(converting);
    // Esc belongs to one action at a time: Qt treats a key shared by two enabled actions as
    // ambiguous and triggers neither.
    cancelAction_->setShortcut(converting ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    // An Esc meant for Cancel that comes just after the end must not close the window.
    escapeGrace_.stop();
    // The timer is stopped first, since one still running from the job before would hand Esc to
    // Exit in the middle of this one. While a job runs Exit has no key; after it Exit gets Esc
    // when the timer fires, or at once when escapeGraceMs_ is 0.
    const bool grace = !converting && escapeGraceMs_ > 0;
    exitAction_->setShortcut(converting || grace ? QKeySequence() : QKeySequence(Qt::Key_Escape));
    if (grace) escapeGrace_.start(escapeGraceMs_);
}

// Goes through closeEvent, so the save question and the storing of the settings come here too.
void MainWindow::FileExit() {
    close();
}

// Called by main once the event loop has ended on a signal. It goes past closeEvent: nothing is
// asked, unsaved changes are not offered for saving and no settings are stored; the running job is
// stopped and the display file deleted.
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
                // Queued, so that the window closes from the event loop once the code that
                // finished the save has returned, not from inside it. That second close comes
                // through closeEvent again from the top.
                QMetaObject::invokeMethod(
                    this, [this] { close(); }, Qt::QueuedConnection);
            };
            if (!document_->QueryClose(closeAfterSave)) return false;
            // Comes before the settings are stored: when the delete fails, the exception skips the
            // rest, closing is false and the window stays open with the settings untouched.
            document_->DeleteDisplayFile();
            SavePlacement(*this, kPlacementKey);
            QSettings settings = UserSettings();
            settings.setValue(kFrameListShownKey, frameListAction_->isChecked());
            // A hidden list has the width 0 in the splitter, which would store a share of 0; the
            // last share is kept instead.
            if (frameList_->isVisible()) frameListShare_ = CurrentFrameListShare();
            // A list that has not been sized yet stores no share, so the next run still works out
            // the first width from the columns.
            if (frameListSized_) settings.setValue(kFrameListShareKey, frameListShare_);
            settings.remove(kFrameListSplitKey);  // the split in pixels of earlier versions
            settings.setValue(kFrameListLayoutKey, frameList_->SaveLayout());
            settings.setValue(kFrameListColumnsKey, frameList_->SaveColumns());
            settings.setValue(kDocksKey, saveState());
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
        // More paints can come before the queued step runs; this flag keeps them from queueing it
        // again.
        firstPaintQueued_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::FormPaint, Qt::QueuedConnection);
    }
}

// Runs once, from the event loop after the first paint. When main prints and quits it does not
// show the window, so this step does not come then. The document is also told whether the program
// was started with arguments.
void MainWindow::FormPaint() {
    if (!firstPaint_) return;
    firstPaint_ = false;  // first of all: a failure or a box must not bring the step back
    Guarded([this] { document_->OpenStartupTrace(programFolders_.folder, !arguments_.empty()); });
}

// Printing, find, settings, help ---------------------------------------------------------

const std::shared_ptr<QPrinter>& MainWindow::Printer() {
    // Made on first use and kept, so that choices made in the printer setup hold for later prints
    // and previews. It is shared, so that a job given the pointer can hold on to the printer.
    if (!printer_) printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
    return printer_;
}

void MainWindow::FilePrint() {
    // The test for a running job comes first, so that no dialog opens during one. The dialog's
    // argument calls Printer(), which makes sure that printer_ is set in the next line.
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

// The dialog is made once and only hidden in between: Find Next and Find Previous take the text
// and options from it even while it is closed.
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
    // The dialog's own button follows the direction chosen there; the menu's two actions give
    // theirs, whatever the dialog says.
    Find(findDialog_->Backward());
}

void MainWindow::FindForward() {
    Find(false);
}

void MainWindow::FindBackward() {
    Find(true);
}

// Searches from the current selection, as the dialog's text and options say, and selects the hit.
// With no dialog yet, or an empty text in it, it opens the dialog and ends; past that test
// findDialog_ is not null.
void MainWindow::Find(bool backward) {
    // Nothing to find yet: the dialog, to type it.
    if (findDialog_ == nullptr || findDialog_->FindText().isEmpty()) {
        ShowFind();
        return;
    }
    const QString findText = findDialog_->FindText();
    FindRequest request;
    request.options = findDialog_->Options();
    request.findText = BytesFromViewText(findText);
    request.backward = backward;
    request.wrap = findDialog_->Wrap();
    const PieceTable& text = view_->Text();
    // Left empty, the whole text is searched, and FindStep gets a null pointer. An engaged but
    // empty list is something else: the filter shows no frames, so there is no range to search.
    std::optional<TextRanges> shown;
    if (findDialog_->ShownFramesOnly()) {
        if (const auto offsets = frameList_->ShownFrameOffsets()) {
            shown.emplace();
            for (const auto& [begin, end] : *offsets) {
                // The ranges are offsets in the decode as converted, so both ends are translated
                // to places in the text as edited. An end of UINT64_MAX stands for the end of the
                // text and is not translated.
                shown->emplace_back(
                    text.PositionOfFileOffset(begin),
                    end == UINT64_MAX ? text.Size() : text.PositionOfFileOffset(end));
            }
        }
    }
    FindResult result;
    Guarded([&] {
        result = FindStep(text, view_->SelectionStart(), view_->SelectionEnd(), request,
                          shown ? &*shown : nullptr);
    });
    if (result.hit.length != 0) {
        // A hit's position counts from 1, the view's from 0: a hit at 11 of length 3 selects from
        // 10 up to 13.
        const auto first = static_cast<std::uint64_t>(result.hit.position - 1);
        view_->SetSelection(first, first + result.hit.length);
        view_->CenterOnCaret();
        // The row chosen is that of the frame where the hit begins, whichever end of the selection
        // the caret stands at.
        frameList_->FollowTextPosition(text.FileOffsetAt(view_->SelectionStart()));
        if (result.wrapped) {
            statusBar()->showMessage(backward ? tr("Find went on from the end of the text")
                                              : tr("Find went on from the top of the text"));
        }
        return;
    }
    // Down to the end the language file's words; up, or all around, our own.
    const QString notFound = request.wrap ? tr("was not found.")
                             : backward
                                 ? tr("was not found between the start of the text and the cursor.")
                                 : TextToQString(languageTexts_[LanguageText::FindNotFoundEnd]);
    // Over the find dialog when that is open, so that the box does not come up behind it.
    QWidget* parent = findDialog_->isVisible() ? static_cast<QWidget*>(findDialog_) : this;
    prompts_.Information(parent, QStringLiteral(" '") + findText + QStringLiteral("' ") + notFound);
}

// Runs whenever frameListAction_ changes its check mark, from the user or from code. Hiding leaves
// the share alone, so the list comes back as wide as it was.
void MainWindow::ShowFrameList(bool shown) {
    frameList_->setVisible(shown);
    if (!shown) return;
    if (!frameListSized_) {
        // The first time: room for the list's columns and some of the summary, most of it
        // still for the text.
        frameListSized_ = true;
        const int width = std::max(1, textSplitter_->width());
        // Limited to between 0.35 and 0.55: in a splitter 1000 pixels wide a list that wants 300
        // gets 0.35, one that wants 700 gets 0.55. The lower bound of 1 on the width avoids a
        // division by zero before the first layout.
        frameListShare_ =
            std::clamp(static_cast<double>(frameList_->PreferredWidth()) / width, 0.35, 0.55);
    }
    ApplyFrameListShare();
    frameList_->FollowTextPosition(view_->Text().FileOffsetAt(view_->CaretPosition()));
}

// Widths of 600 for the text and 400 for the list give 0.4. Before the splitter has any width the
// last share is returned. A hidden list counts as 0, so callers ask while it is shown.
double MainWindow::CurrentFrameListShare() const {
    const QList<int> sizes = textSplitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    return total > 0 ? static_cast<double>(sizes.value(1)) / total : frameListShare_;
}

void MainWindow::ApplyFrameListShare() {
    // isVisibleTo also holds while the window itself is not shown yet, as when placeWindow
    // restores a shown list; isVisible would be false then.
    if (!frameList_->isVisibleTo(this)) return;
    const QList<int> sizes = textSplitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0) return;
    const int digit = QFontMetrics(view_->font()).horizontalAdvance(QLatin1Char('0'));
    // Neither minimum may pass half the width, which keeps the lower bound of the clamp below at
    // or under its upper one, as std::clamp requires. With digits of 8 pixels the text asks for
    // 320 and the list for 240. In a width of 500 the text's is cut to 250, so a share of 0.55,
    // 275 pixels, ends at 250.
    const int textMinimum = std::min(total / 2, kTextMinimumColumns * digit);
    const int listMinimum = std::min(total / 2, kListMinimumColumns * digit);
    const int list = std::clamp(static_cast<int>(std::lround(total * frameListShare_)), listMinimum,
                                total - textMinimum);
    // frameListShare_ keeps its value even when the width was limited, so a window made wider
    // again gets the wanted proportion back.
    if (sizes.value(1) != list) textSplitter_->setSizes({total - list, list});
}

void MainWindow::GoToFrame() {
    const std::int32_t last = frameList_->LastFrameNumber();
    // Frame number 0 stands for a document without frames; without this test the question would
    // get an upper limit below its lower one.
    if (last == 0) {
        statusBar()->showMessage(tr("There is no frame to go to"));
        return;
    }
    const QModelIndex current = frameList_->FrameView()->currentIndex();
    // Proposes the number of the current row, or 1 without one. The number is read from the model,
    // not taken from the row, since sorting and filtering make the two differ.
    const int proposed =
        current.isValid()
            ? frameList_->Frames().index(current.row(), FrameListModel::kNumber).data().toInt()
            : 1;
    const std::optional<int> number =
        prompts_.AskNumber(this, tr("Go to frame number:"), proposed, 1, last);
    if (number) frameList_->GoToFrame(*number);
}

void MainWindow::SwitchListAndText() {
    // The filter box and the call list lie in the panel too, so F6 leads from them to the text as
    // well. Without any focused widget the key goes to the list.
    const bool inList = frameList_->isAncestorOf(QApplication::focusWidget());
    if (inList) {
        view_->setFocus();
        return;
    }
    if (!frameListAction_->isChecked()) frameListAction_->setChecked(true);
    frameList_->FrameView()->setFocus();
}

void MainWindow::FocusFrameFilter() {
    // Checking the action shows the panel through ShowFrameList, so the box is visible before it
    // gets the focus.
    if (!frameListAction_->isChecked()) frameListAction_->setChecked(true);
    frameList_->FilterBox()->setFocus();
    frameList_->FilterBox()->selectAll();
}

// The status bar ------------------------------------------------------------------------

void MainWindow::ShowConversionFigures() {
    const QLocale locale;
    const std::int64_t found = document_->LastJob().framesFound;
    const int kept = static_cast<int>(frameList_->Frames().Table()->Size());
    const int calls = frameList_->Calls().CallCount();
    const QString read =
        found == 1 ? tr("1 frame read")
                   : tr("%1 frames read").arg(locale.toString(static_cast<qlonglong>(found)));
    const QString callText = calls == 1 ? tr("1 call") : tr("%1 calls").arg(locale.toString(calls));
    // In an English locale 1200 frames read, 300 of them kept, with 2 calls read "1,200 frames
    // read, 300 kept, 2 calls".
    conversionFigures_->setText(tr("%1, %2 kept, %3").arg(read, locale.toString(kept), callText));
}

void MainWindow::ShowFrameAt(std::uint64_t headerOffset) {
    // The list knows the decode as converted; the user may have edited above the frame since.
    const std::uint64_t position = view_->Text().PositionOfFileOffset(headerOffset);
    // An empty selection: the caret goes to the start of the frame's header line and nothing is
    // marked.
    view_->SetSelection(position, position);
    view_->ScrollToLine(view_->Text().LineOf(view_->CaretPosition()));
    view_->EnsureCaretVisible();
}

void MainWindow::StartUpSet() {
    if (startupDialog_ == nullptr) return;
    // Set up anew each time, so that the dialog starts from the folder and texts now in use.
    startupDialog_->SetUp(programFolders_.folder, languageTexts_);
    prompts_.ShowModal(*startupDialog_);
}

void MainWindow::CallHelp() {
    if (helpWindow_ == nullptr) return;
    // The folder passed is the one that holds the help file, which need not be the program folder
    // itself when an installed one lies under it.
    helpWindow_->SetProgramFolder(programFolders_.FolderHolding(kHelpFileName));
    prompts_.ShowModal(*helpWindow_);
}

void MainWindow::AboutClick() {
    if (aboutBox_ == nullptr) return;
    aboutBox_->SetProgramFolder(programFolders_.folder, programFolders_.installed);
    prompts_.ShowModal(*aboutBox_);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The split follows the window in proportion, the text and the list kept readable.
    if (watched == textSplitter_ && event->type() == QEvent::Resize) {
        const bool handled = QMainWindow::eventFilter(watched, event);
        // A filter sees the event before the splitter has acted on it, so the sizes are still the
        // old ones here. Queued, the share is applied after the splitter has laid out its new
        // width.
        QMetaObject::invokeMethod(this, &MainWindow::ApplyFrameListShare, Qt::QueuedConnection);
        return handled;
    }
    if (watched == view_->viewport()) {
        switch (event->type()) {
            // Enter and move events derive from QDropEvent, so one function handles all three; its
            // flag tells a drop, where the file is opened, from the hovering before it. Returning
            // true keeps a taken event from the view's own handling, while other drags go on to
            // it.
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
