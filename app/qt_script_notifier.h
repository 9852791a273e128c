#pragma once

#include <functional>

#include "dialogs/prompts.h"
#include "script/script_engine.h"

namespace linkscribe {

// The engine's information messages as modal boxes over the main window.
class QtScriptNotifier : public ScriptNotifier {
  public:
    // beforeShow runs first: the window brings its progress display up to date.
    QtScriptNotifier(Prompts& prompts, QWidget* parent, std::function<void()> beforeShow = {})
        : prompts_(prompts), parent_(parent), beforeShow_(std::move(beforeShow)) {}
    void ShowInformation(const std::string& message) override;

  private:
    Prompts& prompts_;
    QWidget* parent_;
    std::function<void()> beforeShow_;
};

}  // namespace linkscribe
