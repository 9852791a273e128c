#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/byte_sink.h"
#include "conversion/conversion_host.h"
#include "text/line_index.h"

namespace linkscribe {

class ScriptEngine;

// One conversion on a worker thread, into an output file its creator opened. The line starts
// of the output are indexed as it is written, so the view shows it without a pass of its own.
// The worker reaches the window only through host (progress and caption, which must take
// them from another thread) and the engine's notifier; it reads the filter settings as they
// were at the start (the window disables the Filter panel meanwhile). Finished() comes from
// the worker when it is done; the GUI thread then takes the outcome. Whatever runs on the
// worker sees a cancel through CurrentConversionCancelled.
class ConversionJob : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { kConverted, kFailed, kCancelled };

    // Reads the filter settings from host now, on the calling thread.
    ConversionJob(ConversionHost& host, ScriptEngine& engine, std::string tracePath,
                  FileSink output);
    // Starts the worker: after Finished() is connected, which may come at once.
    void Start();
    // Cancels and waits for the worker.
    ~ConversionJob() override;
    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    // Asks the worker to stop before its next frame.
    void Cancel();
    bool CancelRequested() const;
    // Waits until the worker is done (at once after Finished()).
    void Wait();

    // After Wait(). A conversion cancelled after its last frame counts as cancelled: the user
    // asked before it was shown.
    Outcome Result() const;
    const std::string& FailureMessage() const { return failure_; }
    LineIndex TakeIndex() { return std::move(index_); }
    std::int64_t FramesFound() const { return framesFound_; }

  signals:
    void Finished();

  private:
    class WorkerHost;
    void Run();

    std::unique_ptr<WorkerHost> host_;
    ScriptEngine& engine_;
    std::string tracePath_;
    std::optional<FileSink> output_;
    LineIndex index_;
    std::int64_t framesFound_ = 0;
    Outcome outcome_ = Outcome::kFailed;
    std::string failure_;
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

// True on a conversion's worker thread once that conversion was cancelled; false on any other
// thread.
bool CurrentConversionCancelled();

}  // namespace linkscribe
