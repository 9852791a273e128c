#include "app/conversion_job.h"

#include <new>

#include "common/io_error.h"
#include "text/background_indexer.h"

namespace linkscribe {

namespace {
// The cancel flag of the pass that runs on this thread, if any.
thread_local const std::atomic<bool>* tCancelled = nullptr;
}  // namespace

bool CurrentConversionCancelled() {
    return tCancelled != nullptr && tCancelled->load();
}

// What the worker's pass sees of the window: progress and caption passed on, the filter
// settings of the start, and the job's cancel.
class ConversionJob::WorkerHost : public ConversionHost {
  public:
    explicit WorkerHost(ConversionHost& window)
        : window_(window), settings_(window.ReadFilterSettings()) {}

    void SetProgressRange(int minimum, int maximum) override {
        window_.SetProgressRange(minimum, maximum);
    }
    void SetProgressPosition(int position) override { window_.SetProgressPosition(position); }
    void SetProgressStep(int step) override { window_.SetProgressStep(step); }
    void StepProgress() override { window_.StepProgress(); }
    int ProgressPosition() const override { return window_.ProgressPosition(); }
    void SetCaption(const std::string& text) override { window_.SetCaption(text); }
    FilterSettings ReadFilterSettings() override { return settings_; }
    bool CancelRequested() override {
        return CurrentConversionCancelled() || window_.CancelRequested();
    }

  private:
    ConversionHost& window_;
    const FilterSettings settings_;
};

ConversionJob::ConversionJob(ConversionHost& host, std::string failureSubject, Work work,
                             LateCancel lateCancel)
    : host_(std::make_unique<WorkerHost>(host)),
      failureSubject_(std::move(failureSubject)),
      work_(std::move(work)),
      lateCancel_(lateCancel) {}

void ConversionJob::Start() {
    worker_ = std::thread([this] { Run(); });
}

ConversionJob::~ConversionJob() {
    Cancel();
    Wait();
}

void ConversionJob::Wait() {
    if (worker_.joinable()) worker_.join();
}

ConversionJob::Outcome ConversionJob::Result() const {
    if (lateCancel_ == LateCancel::kIsTooLate) return outcome_;
    return CancelRequested() ? Outcome::kCancelled : outcome_;
}

void ConversionJob::Run() {
    tCancelled = &cancelled_;
    try {
        result_ = work_(*host_);
        outcome_ = Outcome::kDone;
    } catch (const ConversionCancelled&) {
        outcome_ = Outcome::kCancelled;
    } catch (const IoError& error) {
        failure_ = error.what();
    } catch (const std::bad_alloc&) {
        // Out of memory on a huge trace ends this pass only.
        failure_ = "Cannot " + failureSubject_ + ": out of memory";
    } catch (const std::exception& error) {
        // Nothing may leave the thread.
        failure_ = "Cannot " + failureSubject_ + ": " + error.what();
    }
    work_ = nullptr;  // its output closed before anyone deletes or renames it
    tCancelled = nullptr;
    emit Finished();
}

namespace {

// The output file, its line starts noted on the way (on a thread of their own).
class IndexingSink : public ByteSink {
  public:
    explicit IndexingSink(FileSink& file) : ByteSink(file.Name()), file_(file) {}
    void Write(std::string_view bytes) override {
        file_.Write(bytes);
        indexer_.Append(bytes);
    }
    LineIndex Finish() { return indexer_.Finish(); }

  private:
    FileSink& file_;
    BackgroundIndexer indexer_;
};

}  // namespace

ConversionJob::Work ConvertIntoFile(ScriptEngine& engine, std::string tracePath, FileSink output,
                                    std::shared_ptr<LineIndex> index,
                                    FrameObserver* decodedFrames) {
    // Shared, since a Work is copyable; the job's worker holds the last reference.
    auto file = std::make_shared<FileSink>(std::move(output));
    return [&engine, tracePath = std::move(tracePath), file, index,
            decodedFrames](ConversionHost& host) {
        IndexingSink sink(*file);
        ConversionOptions options;
        options.jobs = DefaultConversionJobs();
        options.decodedFrames = decodedFrames;
        const ConversionResult result = ConvertTrace(host, engine, tracePath, sink, options);
        file->Close();
        *index = sink.Finish();
        return result;
    };
}

}  // namespace linkscribe
