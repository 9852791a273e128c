// LinkScribe: the main window first (its creation may already convert a command-line trace),
// then the About box, the help window and the Customize dialog.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/document.h"
#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "common/signal_cleanup.h"
#include "dialogs/about_box.h"
#include "dialogs/help_window.h"
#include "dialogs/startup_dialog.h"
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
        std::cout << "program folder: " << window.ProgramFolder() << "\n";
        std::ifstream decoded(document.DisplayPath(), std::ios::binary);
        std::cout << decoded.rdbuf();
        std::cout.flush();
        const bool shown = decoded.is_open() && !document.DisplayPath().empty();
        window.close();
        QApplication::exit(shown ? 0 : 1);
    });
    timer->start(10);
}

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
    parser.setApplicationDescription(QStringLiteral(
        "Decodes ISDN D-channel traces (Tevitel, Capidog and W@tchUSB text logs, pcap and "
        "pcapng captures of LAPD frames) with the script files of the program folder."));
    parser.addPositionalArgument(
        QStringLiteral("path:FOLDER"),
        QStringLiteral("The program folder, holding ScriptFiles/ and ISDNlanguage.txt "
                       "(default: the current directory when it holds ScriptFiles/, else "
                       "the user's program folder)."),
        QStringLiteral("[path:FOLDER]"));
    parser.addPositionalArgument(QStringLiteral("TRACE"),
                                 QStringLiteral("The trace file converted at start."),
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
    // A logout or kill while converting leaves no half-written output beside the trace.
    linkscribe::RemoveFilesOnFatalSignals();
    linkscribe::ReportFileSizeLimitAsError();
    QApplication::setApplicationName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationVersion(QStringLiteral(LINKSCRIBE_VERSION));
    // The installed desktop entry and its icon (share/icons/hicolor), where they are.
    QGuiApplication::setDesktopFileName(QStringLiteral("linkscribe"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("linkscribe")));

    // Arguments as the bytes the process got (Qt's own options taken out by QApplication),
    // so file names reach the core unchanged.
    std::vector<std::string> arguments;
    QStringList options{QApplication::applicationFilePath()};
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
        options << QString::fromLocal8Bit(argv[i]);
    }
    ParseOptions(options);
    arguments = linkscribe::ArgumentsBehindOptions(std::move(arguments));

    const bool printAndQuit = qEnvironmentVariableIntValue("LINKSCRIBE_PRINT_AND_QUIT") == 1;
    if (printAndQuit) {
        if (const auto missing = linkscribe::MissingTraceArgument(arguments)) {
            std::cerr << "linkscribe: Cannot open file '" << *missing << "': "
                      << (std::filesystem::is_directory(*missing) ? "Is a directory"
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
    return application.exec();
}
