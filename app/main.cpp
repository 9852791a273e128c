// LinkScribe: the main window first (its creation may already convert a command-line trace),
// then the About box, the help window and the Customize dialog.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/document.h"
#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "common/native_path.h"
#include "common/signal_cleanup.h"
#include "common/terminal.h"
#include "dialogs/about_box.h"
#include "dialogs/help_window.h"
#include "dialogs/startup_dialog.h"

namespace {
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

    // Arguments as the bytes the process got, so file names reach the core unchanged; on
    // Windows, where those are of the ANSI code page, as the UTF-8 of Qt's wide ones.
    std::vector<std::string> arguments;
#ifdef Q_OS_WIN
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
#else
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
#endif

    linkscribe::QtPrompts prompts;
    linkscribe::MainWindow mainWindow(prompts, std::move(arguments));
    linkscribe::AboutBox aboutBox(&mainWindow);
    linkscribe::HelpWindow helpWindow(prompts, &mainWindow);
    linkscribe::StartupDialog startupDialog(prompts, &mainWindow);
    mainWindow.SetToolWindows(&aboutBox, &helpWindow, &startupDialog);
    if (qEnvironmentVariableIntValue("LINKSCRIBE_PRINT_AND_QUIT") == 1) {
        PrintAndQuit(mainWindow);
    } else {
        mainWindow.show();
    }
    return application.exec();
}
