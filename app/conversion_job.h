#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "common/byte_sink.h"
#include "conversion/conversion_host.h"
#include "conversion/convert_trace.h"
#include "text/line_index.h"

namespace linkscribe {

class ScriptEngine;

// One pass on a worker thread: a conversion of a trace, an export of its kept frames, or a
// save or print of the shown text. The worker reaches the window only through host (progress,
// which it must take from another thread) and the engine's notifier; the options it converts
// with (the filters among them) are made before it starts. Finished() comes from the worker
// when it is done; the GUI thread then takes the outcome. Cancel is the job's one stop
// request: the work is handed its token, and whatever else waits for the worker watches the
// same.
class ConversionJob : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { kDone, kFailed, kCancelled };
    // A cancel that comes after the work has ended: a conversion's result is not shown yet, so
    // it counts as cancelled; a save has replaced its file by then, so it counts as done.
    enum class LateCancel { kCancels, kIsTooLate };
    // What the worker runs, reporting to the host it is given and heeding stop. IoError
    // fails the job, ConversionCancelled cancels it. The work, and whatever it holds (an
    // output file), is gone before Finished() comes.
    using Work = std::function<ConversionResult(ConversionHost& host, std::stop_token stop)>;

    // failureSubject says what failed in a message about an unexpected failure ("convert
    // '/t/x.trc'" gives "Cannot convert '/t/x.trc': out of memory").
    ConversionJob(ConversionHost& host, std::string failureSubject, Work work,
                  LateCancel lateCancel = LateCancel::kCancels);
    // Starts the worker: after Finished() is connected, which may come at once.
    void Start();
    // Cancels and waits for the worker.
    ~ConversionJob() override;
    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    // Asks the worker to stop: before its next frame, or a save's next megabyte, a print's next
    // page.
    void Cancel() { stop_.request_stop(); }
    bool CancelRequested() const { return stop_.stop_requested(); }
    std::stop_token StopToken() const { return stop_.get_token(); }
    // Waits until the worker is done (at once after Finished()).
    void Wait();

    // After Wait(). A pass cancelled after its work ended counts as LateCancel says.
    Outcome Result() const;
    const std::string& FailureMessage() const { return failure_; }
    const ConversionResult& Converted() const { return result_; }

  signals:
    void Finished();

  private:
    void Run();

    ConversionHost& host_;
    std::string failureSubject_;
    Work work_;
    LateCancel lateCancel_;
    ConversionResult result_;
    Outcome outcome_ = Outcome::kFailed;
    std::string failure_;
    std::stop_source stop_;
    std::thread worker_;
};

// The conversion of the trace into output with the filters of filter, its line starts noted
// on the way (on a thread of their own) into *index; decodedFrames, when given, is told of
// every frame on the worker.
ConversionJob::Work ConvertIntoFile(ScriptEngine& engine, std::string tracePath, FileSink output,
                                    std::shared_ptr<LineIndex> index, const FrameFilter& filter,
                                    FrameObserver* decodedFrames = nullptr);

}  // namespace linkscribe
