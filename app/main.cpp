// LinkScribe: the main window first (its creation may already convert a command-line trace),
// then the About box, the help window and the Customize dialog.
#include <QApplication>

#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "common/signal_cleanup.h"
#include "dialogs/about_box.h"
#include "dialogs/help_window.h"
#include "dialogs/startup_dialog.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // A logout or kill while converting leaves no half-written output beside the trace.
    linkscribe::RemoveFilesOnFatalSignals();
    linkscribe::ReportFileSizeLimitAsError();
    QApplication::setApplicationName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationVersion(QStringLiteral(LINKSCRIBE_VERSION));

    // Arguments as the bytes the process got, so file names reach the core unchanged.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

    linkscribe::QtPrompts prompts;
    linkscribe::MainWindow mainWindow(prompts, std::move(arguments));
    linkscribe::AboutBox aboutBox(&mainWindow);
    linkscribe::HelpWindow helpWindow(prompts, &mainWindow);
    linkscribe::StartupDialog startupDialog(prompts, &mainWindow);
    mainWindow.SetToolWindows(&aboutBox, &helpWindow, &startupDialog);
    mainWindow.show();
    return application.exec();
}
