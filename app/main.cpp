// LinkScribe: the main window first (its creation may already convert a command-line trace),
// then the About box, the help window and the Customize dialog.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/document.h"
#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "common/native_path.h"
#include "common/signal_cleanup.h"
#include "common/terminal.h"
#include "dialogs/about_box.h"
#include "dialogs/help_window.h"
#include "dialogs/startup_dialog.h"
#include "qt/translations.h"
#include "text/command_line.h"

namespace {
constexpr int kExitUsage = 2;

// LINKSCRIBE_PRINT_AND_QUIT=1, for checking an installed program without a person: once the
// command-line trace is converted, its program folder and decoded text go to standard output
// and the program ends (exit 1 when nothing was converted).
void PrintAndQuit(linkscribe::MainWindow& window) {
    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, timer] {
        const linkscribe::Document& document = window.CurrentDocument();
        if (document.Converting()) return;
        timer->stop();
        linkscribe::SetBinaryMode(stdout);  // the decoded text's CR LF as they are
        std::cout << "program folder: " << window.ProgramFolder() << "\n";
        if (!window.InstalledFolder().empty()) {
            std::cout << "installed folder: " << window.InstalledFolder() << "\n";
        }
        std::ifstream decoded(linkscribe::NativePath(document.DisplayPath()), std::ios::binary);
        std::cout << decoded.rdbuf();
        std::cout.flush();
        const bool shown = decoded.is_open() && !document.DisplayPath().empty();
        decoded.close();  // Windows deletes no temp.dat at the close while it is open
        window.close();
        QApplication::exit(shown ? 0 : 1);
    });
    timer->start(10);
}

// A fatal signal (a logout, kill, Ctrl+C in the terminal) ends every event loop, modal boxes'
// too, so that the program cleans up as at a normal exit; the signal handler itself only tells.
class QuitOnFatalSignal {
  public:
    QuitOnFatalSignal() : descriptor_(linkscribe::TellFatalSignals()) {
        if (descriptor_ < 0) {
            linkscribe::RemoveFilesOnFatalSignals();  // no orderly end here: the files at least
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            if (signal_ == 0) signal_ = linkscribe::ReadToldSignal(descriptor_);
            QCoreApplication::exit(128 + signal_);
        });
    }
    int Signal() const { return signal_; }  // 0 while none came

  private:
    int descriptor_;
    int signal_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Without a person, a message box would wait for ever: its text goes to standard error.
class PrintedPrompts : public linkscribe::QtPrompts {
  public:
    void Information(QWidget*, const QString& text) override { Print(text); }
    void CriticalError(QWidget*, const QString& text) override { Print(text); }

  private:
    static void Print(const QString& text) {
        std::cerr << "linkscribe: " << text.toLocal8Bit().constData() << "\n";
    }
};

// --help and --version; everything else is path:FOLDER and TRACE, as the program always took
// them. Exits the process for those two and for an unknown option.
void ParseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main",
        "Decodes ISDN D-channel traces (Tevitel, Capidog and W@tchUSB text logs, pcap and "
        "pcapng captures of LAPD frames) with the script files of the program folder."));
    parser.addPositionalArgument(
        QStringLiteral("path:FOLDER"),
        QCoreApplication::translate("main",
                                    "The program folder, holding ScriptFiles/ and "
                                    "ISDNlanguage.txt (default: the current directory when it "
                                    "holds ScriptFiles/, else the user's program folder)."),
        QStringLiteral("[path:FOLDER]"));
    parser.addPositionalArgument(
        QStringLiteral("TRACE"),
        QCoreApplication::translate("main", "The trace file converted at start."),
        QStringLiteral("[TRACE]"));
    parser.addHelpOption();
    parser.addVersionOption();
    if (!parser.parse(arguments)) {
        std::cerr << "linkscribe: " << parser.errorText().toLocal8Bit().constData()
                  << "\nTry 'linkscribe --help' for more information.\n";
        std::exit(kExitUsage);
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
}
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // A logout or kill while converting leaves no half-written output beside the trace, and
    // no temp.dat or cache folder.
    const QuitOnFatalSignal quit;
    linkscribe::ReportFileSizeLimitAsError();
    QApplication::setApplicationName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationVersion(QStringLiteral(LINKSCRIBE_VERSION));
    // The installed desktop entry and its icon (share/icons/hicolor), where they are.
    QGuiApplication::setDesktopFileName(QStringLiteral("linkscribe"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("linkscribe")));
    // The texts in the user's language from here on, --help included; the language file's
    // texts still replace the menus' and hints'.
    const linkscribe::Translations translations{QLocale()};

    // Arguments as the bytes the process got (Qt's own options taken out by QApplication), so
    // file names reach the core unchanged; on Windows, where those are of the ANSI code page,
    // as the UTF-8 of Qt's wide ones.
    std::vector<std::string> arguments;
    QStringList options{QApplication::applicationFilePath()};
#ifdef Q_OS_WIN
    for (const QString& argument : QApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
        options << argument;
    }
#else
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
        options << QString::fromLocal8Bit(argv[i]);
    }
#endif
    ParseOptions(options);
    arguments = linkscribe::ArgumentsBehindOptions(std::move(arguments));

    const bool printAndQuit = qEnvironmentVariableIntValue("LINKSCRIBE_PRINT_AND_QUIT") == 1;
    if (printAndQuit) {
        if (const auto missing = linkscribe::MissingTraceArgument(arguments)) {
            std::cerr << "linkscribe: Cannot open file '" << *missing << "': "
                      << (std::filesystem::is_directory(linkscribe::NativePath(*missing))
                              ? "Is a directory"
                              : "No such file or directory")
                      << "\n";
            return 1;
        }
    }
    linkscribe::QtPrompts shownPrompts;
    PrintedPrompts printedPrompts;
    linkscribe::Prompts& prompts =
        printAndQuit ? static_cast<linkscribe::Prompts&>(printedPrompts) : shownPrompts;
    linkscribe::MainWindow mainWindow(prompts, std::move(arguments));
    linkscribe::AboutBox aboutBox(&mainWindow);
    linkscribe::HelpWindow helpWindow(prompts, &mainWindow);
    linkscribe::StartupDialog startupDialog(prompts, &mainWindow);
    mainWindow.SetToolWindows(&aboutBox, &helpWindow, &startupDialog);
    if (printAndQuit) {
        PrintAndQuit(mainWindow);
    } else {
        mainWindow.show();
    }
    const int status = application.exec();
    if (quit.Signal() != 0) {
        mainWindow.CloseAfterSignal();
        linkscribe::EndAfterSignal(quit.Signal());  // ends as the signal would have
    }
    return status;
}
