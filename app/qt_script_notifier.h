#pragma once

#include "app/user_prompts.h"
#include "script/script_unit.h"

namespace linkscribe {

// The engine's information messages as modal boxes over the main window.
class QtScriptNotifier : public ScriptNotifier {
  public:
    QtScriptNotifier(UserPrompts& prompts, QWidget* parent) : prompts_(prompts), parent_(parent) {}
    void ShowInformation(const std::string& message) override;

  private:
    UserPrompts& prompts_;
    QWidget* parent_;
};

}  // namespace linkscribe
