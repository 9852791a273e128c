#pragma once

#include <QObject>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "qt/prompts.h"
#include "script/script_engine.h"

namespace linkscribe {

// The engine's information messages as modal boxes over the main window, each text at most
// once a frame: a script that calls itself twice raises half a million "Can not open more
// scriptfiles!" in one frame, which the user could never click away. Called from a
// conversion's worker thread, the box is shown on the GUI thread while the worker waits, so
// the messages keep their frame order; the conversion's stop request ends the wait and drops
// a message not yet shown, so the GUI thread may wait for the worker in turn.
class QtScriptNotifier : public ScriptNotifier {
  public:
    // beforeShow runs first, on the GUI thread: the window brings its progress display up to
    // date.
    QtScriptNotifier(Prompts& prompts, QWidget* parent, std::function<void()> beforeShow = {})
        : prompts_(prompts), parent_(parent), beforeShow_(std::move(beforeShow)) {}
    void ShowInformation(const std::string& message) override;
    void FrameStarted() override { shownThisFrame_.clear(); }
    // On the GUI thread, before a conversion's worker starts: its stop request.
    void WatchStop(std::stop_token stop) { stop_ = std::move(stop); }

  private:
    void Show(const std::string& message);

    Prompts& prompts_;
    QWidget* parent_;
    std::function<void()> beforeShow_;
    QObject guiThread_;  // made on the GUI thread; calls from a worker are queued to it
    std::vector<std::string> shownThisFrame_;  // a few texts at most; the decoding thread's
    std::stop_token stop_;
};

}  // namespace linkscribe
