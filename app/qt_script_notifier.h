#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/prompts.h"
#include "script/script_engine.h"

namespace linkscribe {

// The engine's information messages as modal boxes over the main window, each text at most
// once a frame: a script that calls itself twice raises half a million "Can not open more
// scriptfiles!" in one frame, which the user could never click away.
class QtScriptNotifier : public ScriptNotifier {
  public:
    // beforeShow runs first: the window brings its progress display up to date.
    QtScriptNotifier(Prompts& prompts, QWidget* parent, std::function<void()> beforeShow = {})
        : prompts_(prompts), parent_(parent), beforeShow_(std::move(beforeShow)) {}
    void ShowInformation(const std::string& message) override;
    void FrameStarted() override { shownThisFrame_.clear(); }

  private:
    Prompts& prompts_;
    QWidget* parent_;
    std::function<void()> beforeShow_;
    std::vector<std::string> shownThisFrame_;  // a few texts at most
};

}  // namespace linkscribe
