// The main window: construction, the language texts, the title rule and the conversion host.
// The document life is in Main_Unit_document.cpp, find/print/settings/help in
// Main_Unit_tools.cpp.
#include "app/Main_Unit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ansi_text.h"
#include "app/command_line.h"
#include "common/io_error.h"
#include "common/paths.h"

using namespace linkscribe;

namespace {

constexpr int kRepaintMs = 50;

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

QComboBox* MakeNumberBox(QWidget* parent, const char* name, const QStringList& choices, int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(choices);
    box->setCurrentIndex(0);
    box->setFixedWidth(width);
    return box;
}

QStringList NumberChoices(int last) {
    QStringList choices;
    for (int i = 0; i <= last; ++i) choices << QString::number(i);
    return choices;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

}  // namespace

TForm1::TForm1(UserPrompts& prompts, std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent),
      prompts_(prompts),
      arguments_(std::move(arguments)),
      // A message during a conversion shows over the latest count, not one up to 50 ms old.
      notifier_(prompts, this, [this] { RefreshProgress(true); }),
      engine_(notifier_) {
    setObjectName(QStringLiteral("Form1"));
    createActions();
    createMenus();
    createToolBar();
    createView();
    createFilterPanel();
    createBottomPanel();
    placeWindow();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::SetToolWindows(TForm2* about, THelp* help, TStartUpForm* startUp) {
    Form2 = about;
    Help = help;
    StartUpForm = startUp;
}

void TForm1::createActions() {
    QStyle* look = style();
    auto icon = [look](const char* theme, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(theme), look->standardIcon(fallback));
    };
    ffnen1 = MakeAction(this, "ffnen1", tr("&Open..."), Qt::Key_F2, tr("Open File"),
                        icon("document-open", QStyle::SP_DialogOpenButton));
    Speichern1 = MakeAction(this, "Speichern1", tr("&Save"), Qt::Key_F3, tr("Save File"),
                            icon("document-save", QStyle::SP_DialogSaveButton));
    Speichernunter1 =
        MakeAction(this, "Speichernunter1", tr("Save &As..."), Qt::Key_F4, tr("Save File As"),
                   icon("document-save-as", QStyle::SP_DriveFDIcon));
    Drucken1 = MakeAction(this, "Drucken1", tr("&Print"), {}, tr("Print File"),
                          icon("document-print", QStyle::SP_FileDialogDetailedView));
    Druckereinrichtung1 =
        MakeAction(this, "Druckereinrichtung1", tr("Prin&ter Setup..."), {}, QString());
    Beenden1 = MakeAction(this, "Beenden1", tr("&Exit"), Qt::Key_Escape, tr("Exit"),
                          icon("application-exit", QStyle::SP_DialogCloseButton));
    Objekt1 = MakeAction(this, "Objekt1", tr("&Customize..."), {}, tr("Startup Settings"),
                         icon("preferences-system", QStyle::SP_FileDialogInfoView));
    Suchen1 = MakeAction(this, "Suchen1", tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                         QString(), icon("edit-find", QStyle::SP_FileDialogContentsView));
    Hilfe = MakeAction(this, "Hilfe", tr("&Help"), Qt::Key_F1, tr("Help"),
                       icon("help-contents", QStyle::SP_DialogHelpButton));
    About = MakeAction(this, "About", tr("&Info..."), {}, QString(),
                       icon("help-about", QStyle::SP_MessageBoxInformation));

    connect(ffnen1, &QAction::triggered, this, &TForm1::FileOpen);
    connect(Speichern1, &QAction::triggered, this, &TForm1::FileSave);
    connect(Speichernunter1, &QAction::triggered, this, &TForm1::FileSaveAs);
    connect(Drucken1, &QAction::triggered, this, &TForm1::FilePrint);
    connect(Druckereinrichtung1, &QAction::triggered, this, &TForm1::FilePrinterSetup);
    connect(Beenden1, &QAction::triggered, this, &TForm1::FileExit);
    connect(Objekt1, &QAction::triggered, this, &TForm1::StartUpSet);
    connect(Suchen1, &QAction::triggered, this, &TForm1::Suchen1Click);
    connect(Hilfe, &QAction::triggered, this, &TForm1::CallHelp);
    connect(About, &QAction::triggered, this, &TForm1::AboutClick);
}

void TForm1::createMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    Datei1 = menuBar()->addMenu(tr("&File"));
    Datei1->setObjectName(QStringLiteral("Datei1"));
    Datei1->addAction(ffnen1);
    Datei1->addAction(Speichern1);
    Datei1->addAction(Speichernunter1);
    AddSeparator(Datei1, "N2");
    Datei1->addAction(Drucken1);
    Datei1->addAction(Druckereinrichtung1);
    AddSeparator(Datei1, "N1");
    Datei1->addAction(Beenden1);

    Bearbeiten1 = menuBar()->addMenu(tr("&Options"));
    Bearbeiten1->setObjectName(QStringLiteral("Bearbeiten1"));
    Bearbeiten1->addAction(Objekt1);
    Bearbeiten1->addAction(Suchen1);

    Hilfe1 = menuBar()->addMenu(tr("&Help"));
    Hilfe1->setObjectName(QStringLiteral("Hilfe1"));
    Hilfe1->addAction(Hilfe);
    AddSeparator(Hilfe1, "N3");
    Hilfe1->addAction(About);
}

void TForm1::createToolBar() {
    ToolBar1 = addToolBar(tr("Tools"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setFixedHeight(30);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);  // no menu that hides the tool bar

    auto button = [this](QAction* action, const char* name) {
        ToolBar1->addAction(action);
        QWidget* widget = ToolBar1->widgetForAction(action);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setFixedHeight(23);
    };
    AddSeparator(ToolBar1, "ToolButton1");
    button(ffnen1, "ToolButton3");
    button(Speichern1, "ToolButton4");
    button(Speichernunter1, "ToolButton5");
    AddSeparator(ToolBar1, "ToolButton6");
    AddSeparator(ToolBar1, "ToolButton2");
    button(Drucken1, "ToolButton7");
    AddSeparator(ToolBar1, "ToolButton8");
    AddSeparator(ToolBar1, "ToolButton10");
    button(Objekt1, "ToolButton9");
    button(Hilfe, "ToolButton12");
    ToolBar1->widgetForAction(Hilfe)->setCursor(Qt::WhatsThisCursor);
    AddSeparator(ToolBar1, "ToolButton11");
    AddSeparator(ToolBar1, "ToolButton16");
    button(Beenden1, "ToolButton14");
}

void TForm1::createView() {
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setWordWrapMode(QTextOption::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    Memo1->setFont(font);
    // The find dialog takes the focus; the hit must stay visible in the view all the same.
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    Memo1->setPalette(palette);
    Memo1->viewport()->installEventFilter(this);
    setAcceptDrops(true);
}

void TForm1::createFilterPanel() {
    Filter_Panel = new QGroupBox(tr("&Filter"));
    Filter_Panel->setObjectName(QStringLiteral("Filter_Panel"));
    Filter_Panel->setFixedSize(464, 79);

    RR = MakeCheckBox(Filter_Panel, "RR", tr("&No Receiver Ready"), true);
    CardNumberCheckBox = MakeCheckBox(Filter_Panel, "CardNumberCheckBox", tr("&Card No."), false);
    CardNumberCB =
        MakeNumberBox(Filter_Panel, "CardNumberCB", NumberChoices(29) << QStringLiteral("30 "), 49);
    PortNumberCheckBox = MakeCheckBox(Filter_Panel, "PortNumberCheckBox", tr("&Port No."), false);
    PortNumberCB = MakeNumberBox(Filter_Panel, "PortNumberCB", NumberChoices(30), 41);
    CRCheckBox = MakeCheckBox(Filter_Panel, "CRCheckBox", tr("Call &Reference"), false);
    CR_Edit = new QLineEdit(QStringLiteral("1"), Filter_Panel);
    CR_Edit->setObjectName(QStringLiteral("CR_Edit"));
    CR_Edit->setFixedWidth(33);
    TEICheckBox = MakeCheckBox(Filter_Panel, "TEICheckBox", tr("&TEI"), false);
    TEI_CB = MakeNumberBox(Filter_Panel, "TEI_CB", NumberChoices(127), 49);

    // Two rows; the second row's boxes stand under the card and port boxes.
    auto* grid = new QGridLayout(Filter_Panel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(RR, 0, 0);
    grid->addWidget(CardNumberCheckBox, 0, 1);
    grid->addWidget(CardNumberCB, 0, 2);
    grid->addWidget(PortNumberCheckBox, 0, 3);
    grid->addWidget(PortNumberCB, 0, 4);
    grid->addWidget(CRCheckBox, 1, 1);
    grid->addWidget(CR_Edit, 1, 2, Qt::AlignLeft);
    grid->addWidget(TEICheckBox, 1, 3);
    grid->addWidget(TEI_CB, 1, 4);
    grid->setColumnStretch(5, 1);
}

void TForm1::createBottomPanel() {
    Start_Panel = new QGroupBox(tr("&Start"));
    Start_Panel->setObjectName(QStringLiteral("Start_Panel"));
    Start_Panel->setFixedWidth(96);
    StartButton = new QPushButton(tr("&Start"), Start_Panel);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setFixedSize(39, 41);
    auto* startLayout = new QVBoxLayout(Start_Panel);
    startLayout->setContentsMargins(4, 4, 4, 4);
    startLayout->addWidget(StartButton, 0, Qt::AlignCenter);
    connect(StartButton, &QPushButton::clicked, this, &TForm1::StartButtonClick);

    Progress = new QGroupBox(tr("&Status"));
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setFixedHeight(44);
    ProgressBar = new QProgressBar(Progress);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(20);
    auto* progressLayout = new QVBoxLayout(Progress);
    progressLayout->setContentsMargins(6, 2, 6, 2);
    progressLayout->addWidget(ProgressBar);
    progressLayout->addStretch();

    auto* Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(125);
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(Filter_Panel);
    topRow->addStretch();
    topRow->addWidget(Start_Panel);
    auto* panelLayout = new QVBoxLayout(Panel2);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addLayout(topRow);
    panelLayout->addWidget(Progress);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Memo1, 1);
    column->addWidget(Panel2);
    setCentralWidget(central);
}

void TForm1::placeWindow() {
    resize(577, 563);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - QPoint(577 / 2, 563 / 2));
    }
}

void TForm1::FormCreate() {
    FirstPaint = true;
    ProgramFolder = ProgramFolderFromArguments(CurrentDirectory(), arguments_);
    setWindowTitle(ApplicationTitle());
    try {
        ReadLanguage();
    } catch (const IoError& error) {
        // An unreadable language file ends the creation sequence here.
        ShowError(error.what());
        return;
    }
    engine_.SetUpScriptEngine(ProgramFolder, LanguageTexts);
    SetDocumentName("Untitled");
    OpenCommandLineTrace();
}

void TForm1::ReadLanguage() {
    std::string path = SupportFilePath(ProgramFolder, kLanguageFileName);
    if (!FileExists(path)) return;
    LanguageTexts = ReadLanguageFile(path);
    ApplyLanguageTexts();
}

void TForm1::ApplyLanguageTexts() {
    auto text = [this](int n) { return AnsiToQString(LanguageTexts[n]); };
    QGuiApplication::setApplicationDisplayName(text(1));
    Datei1->setTitle(text(2));
    ffnen1->setText(text(3));
    Speichern1->setText(text(4));
    Speichernunter1->setText(text(5));
    Drucken1->setText(text(6));
    Druckereinrichtung1->setText(text(7));
    Beenden1->setText(text(8));
    Bearbeiten1->setTitle(text(9));
    Objekt1->setText(text(10));
    Suchen1->setText(text(30));
    Hilfe1->setTitle(text(11));
    Hilfe->setText(text(11));
    About->setText(text(12));
    Progress->setTitle(text(48));
    const std::pair<QAction*, int> hints[] = {
        {ffnen1, 20},  {Speichern1, 21}, {Speichernunter1, 22}, {Drucken1, 23},
        {Objekt1, 25}, {Hilfe, 24},      {Beenden1, 26},
    };
    for (auto [action, n] : hints) {
        action->setToolTip(text(n));
        // An empty hint must stay empty: QAction would fall back to the menu caption.
        if (text(n).isEmpty()) ToolBar1->widgetForAction(action)->setToolTip(QString());
    }
}

QString TForm1::ApplicationTitle() const {
    return QGuiApplication::applicationDisplayName();
}

void TForm1::SetDocumentName(const std::string& name) {
    DocumentName = name;
    setWindowTitle(QFile::decodeName(FileNamePart(name).c_str()) + QStringLiteral("  -  ") +
                   ApplicationTitle());
}

void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The first-paint step may show boxes or convert a trace: run it after this paint.
    if (FirstPaint && !firstPaintQueued_) {
        firstPaintQueued_ = true;
        QMetaObject::invokeMethod(this, &TForm1::FormPaint, Qt::QueuedConnection);
    }
}

// Conversion host -------------------------------------------------------------------------

void TForm1::SetProgressRange(int minimum, int maximum) {
    progress_.SetRange(minimum, maximum);
    RefreshProgress(false);
}

void TForm1::SetProgressPosition(int position) {
    progress_.SetPosition(position);
    RefreshProgress(false);
}

void TForm1::SetProgressStep(int step) {
    progress_.SetStep(step);
}

void TForm1::StepProgress() {
    progress_.Step();
    RefreshProgress(false);
}

int TForm1::ProgressPosition() const {
    return progress_.Position();
}

void TForm1::SetCaption(const std::string& text) {
    pendingCaption_ = AnsiToQString(text);
    captionPending_ = true;
    RefreshProgress(false);
}

FilterSettings TForm1::ReadFilterSettings() {
    FilterSettings settings;
    settings.noReceiverReady = RR->isChecked();
    settings.cardNumberOn = CardNumberCheckBox->isChecked();
    settings.cardNumberText = QStringToAnsi(CardNumberCB->currentText());
    settings.portNumberOn = PortNumberCheckBox->isChecked();
    settings.portNumberText = QStringToAnsi(PortNumberCB->currentText());
    settings.teiOn = TEICheckBox->isChecked();
    settings.teiText = QStringToAnsi(TEI_CB->currentText());
    settings.callReferenceOn = CRCheckBox->isChecked();
    settings.callReferenceText = QStringToAnsi(CR_Edit->text());
    return settings;
}

void TForm1::RefreshProgress(bool force) {
    // A repaint per frame would cost more than the conversion itself.
    if (!force && sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintMs) return;
    sinceRepaint_.start();
    ProgressBar->setRange(progress_.Minimum(), progress_.Maximum());
    ProgressBar->setValue(progress_.Position());
    if (captionPending_) {
        setWindowTitle(pendingCaption_);
        captionPending_ = false;
    }
    // Repaint, but take no user input while the conversion runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
