#include "app/conversion_job.h"

#include "common/io_error.h"
#include "conversion/convert_trace.h"
#include "text/background_indexer.h"

namespace linkscribe {

namespace {
// The cancel flag of the conversion that runs on this thread, if any.
thread_local const std::atomic<bool>* tCancelled = nullptr;
}  // namespace

bool CurrentConversionCancelled() {
    return tCancelled != nullptr && tCancelled->load();
}

// What the worker's conversion sees of the window: progress and caption passed on, the filter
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

ConversionJob::ConversionJob(ConversionHost& host, ScriptEngine& engine, std::string tracePath,
                             FileSink output)
    : host_(std::make_unique<WorkerHost>(host)),
      engine_(engine),
      tracePath_(std::move(tracePath)),
      output_(std::move(output)) {}

void ConversionJob::Start() {
    worker_ = std::thread([this] { Run(); });
}

ConversionJob::~ConversionJob() {
    Cancel();
    Wait();
}

void ConversionJob::Cancel() {
    cancelled_.store(true);
}

bool ConversionJob::CancelRequested() const {
    return cancelled_.load();
}

void ConversionJob::Wait() {
    if (worker_.joinable()) worker_.join();
}

ConversionJob::Outcome ConversionJob::Result() const {
    return CancelRequested() ? Outcome::kCancelled : outcome_;
}

void ConversionJob::Run() {
    tCancelled = &cancelled_;
    try {
        IndexingSink sink(*output_);
        framesFound_ = ConvertTrace(*host_, engine_, tracePath_, sink).framesFound;
        output_->Close();
        index_ = sink.Finish();
        outcome_ = Outcome::kConverted;
    } catch (const ConversionCancelled&) {
        outcome_ = Outcome::kCancelled;
    } catch (const IoError& error) {
        failure_ = error.what();
    } catch (const std::exception& error) {
        // Nothing may leave the thread; out of memory on a huge trace ends this conversion only.
        failure_ = "Cannot convert '" + tracePath_ + "': " + error.what();
    }
    output_.reset();  // closed before anyone deletes or renames it
    tCancelled = nullptr;
    emit Finished();
}

}  // namespace linkscribe
