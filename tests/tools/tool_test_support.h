#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include "tools/ToolPrompts.h"

namespace linkscribe::test {

// One QApplication for the whole test program (offscreen platform).
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "tools_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// A base for fixtures whose members are widgets: constructed before them.
struct WithApplication {
    WithApplication() { EnsureApplication(); }
};

// Answers the tool windows' prompts without showing anything.
class FakeToolPrompts : public ToolPrompts {
  public:
    void ShowToolError(QWidget*, const QString& text) override { errors.append(text); }
    QString ChooseExistingFile(QWidget*) override {
        ++browseCount;
        return chosenFile;
    }

    QStringList errors;
    QString chosenFile;  // empty: the user cancels
    int browseCount = 0;
};

}  // namespace linkscribe::test
