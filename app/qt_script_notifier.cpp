#include "app/qt_script_notifier.h"

#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "common/text_file.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {

// A message handed to the GUI thread, and whether its box has been closed.
struct PendingBox {
    std::mutex mutex;
    std::condition_variable_any closed;
    bool done = false;
    bool abandoned = false;  // the worker no longer waits: the conversion was cancelled
};

}  // namespace

void QtScriptNotifier::ShowInformation(const std::string& message) {
    // On the thread that decodes, like FrameStarted.
    if (std::find(shownThisFrame_.begin(), shownThisFrame_.end(), message) !=
        shownThisFrame_.end()) {
        return;
    }
    shownThisFrame_.push_back(message);
    if (QThread::currentThread() == guiThread_.thread()) {
        Show(message);
        return;
    }
    auto box = std::make_shared<PendingBox>();
    QMetaObject::invokeMethod(
        &guiThread_,
        [this, box, message] {
            {
                const std::lock_guard<std::mutex> lock(box->mutex);
                if (box->abandoned) return;
            }
            Show(message);
            const std::lock_guard<std::mutex> lock(box->mutex);
            box->done = true;
            box->closed.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(box->mutex);
    if (!box->closed.wait(lock, stop_, [&] { return box->done; })) box->abandoned = true;
}

void QtScriptNotifier::Show(const std::string& message) {
    // The engine breaks its two-line messages with a CR.
    const QString text = TextToQString(LfLineBreaks(message));
    if (beforeShow_) beforeShow_();
    prompts_.Information(parent_, text);
}

}  // namespace linkscribe
