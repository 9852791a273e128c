#pragma once

#include <functional>
#include <string>
#include <vector>

#include "script/script_engine.h"

namespace linkscribe::test {

// Keeps the engine's information messages; onMessage, when set, runs after each one (to
// edit scripts while the box would be shown, to cut a runaway frame short, to fail a test).
class RecordingNotifier : public ScriptNotifier {
  public:
    void ShowInformation(const std::string& message) override {
        messages.push_back(message);
        if (onMessage) onMessage(message);
    }
    std::vector<std::string> messages;
    std::function<void(const std::string&)> onMessage;
};

}  // namespace linkscribe::test
