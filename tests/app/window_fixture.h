#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <QTest>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/decode_view.h"
#include "app/document.h"
#include "app/main_window.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"
#include "support/widgets.h"

namespace linkscribe::test {

// Runs the event loop until the document's job (a conversion, save or print) has ended and
// its result is taken.
inline void WaitForJob(Document& document) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document.Busy(); }, 60000));
}
inline void WaitForJob(MainWindow& window) {
    WaitForJob(window.CurrentDocument());
}
inline void WaitForConversion(Document& document) {
    WaitForJob(document);
}
inline void WaitForConversion(MainWindow& window) {
    WaitForJob(window.CurrentDocument());
}

// The lines of bytes, without their line ends (CR LF or LF).
inline std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The view's whole text, as bytes.
inline std::string ViewBytes(const MainWindow& window) {
    const PieceTable& text = window.View()->Text();
    return text.Read(0, text.Size());
}

// A program folder with a ScriptFiles folder that decodes nothing, and a way to start the
// real main window with given arguments.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
        program.Write("ScriptFiles/StartScript.txt", "");
    }

    // A trace named by the arguments is converted, and shown, before this returns.
    std::unique_ptr<MainWindow> Start(std::vector<std::string> arguments) {
        auto window = std::make_unique<MainWindow>(prompts, std::move(arguments));
        WaitForConversion(*window);
        return window;
    }
    // Started with the program folder of the fixture.
    std::unique_ptr<MainWindow> StartInProgramFolder(std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"path:" + program.Path()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Start(std::move(arguments));
    }

    FakePrompts prompts;
    TempDir program;
};

// Two Tevitel frames: an I frame and a receiver-ready frame (which the default filter drops).
inline constexpr const char* kTwoFrameTrace =
    "l2 #xx1xx2xx Rxx:  00 01 00 00  08 01 05 05\r\n"
    "l2 #xx1xx2xx Xxx:  00 01 01 03\r\n"
    "\r\n";

}  // namespace linkscribe::test
