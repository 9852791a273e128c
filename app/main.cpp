// LinkScribe: the main window first (its creation may already convert a command-line trace),
// then the About box, the help window and the Customize dialog.
#include <QApplication>
#include <QFile>

#include "app/Main_Unit.h"
#include "app/qt_user_prompts.h"
#include "tools/About_Unit.h"
#include "tools/Help_Unit.h"
#include "tools/StartUp_Unit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
    QApplication::setApplicationVersion(QStringLiteral(LINKSCRIBE_VERSION));

    // Arguments as the bytes the process got, so file names reach the core unchanged.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

    linkscribe::QtUserPrompts prompts;
    TForm1 form1(prompts, std::move(arguments));
    TForm2 form2(&form1);
    THelp help(&form1);
    TStartUpForm startUpForm(&form1);
    form1.SetToolWindows(&form2, &help, &startUpForm);
    form1.show();
    return application.exec();
}
