#include "app/conversion_job.h"

#include <QThread>

#include "common/io_error.h"
#include "conversion/convert_trace.h"

namespace linkscribe {

// What the worker's conversion sees of the window: progress and caption passed on, the filter
// settings of the start, and the worker's interruption as the request to stop.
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
        return QThread::currentThread()->isInterruptionRequested() || window_.CancelRequested();
    }

  private:
    ConversionHost& window_;
    const FilterSettings settings_;
};

namespace {

// The output file, its line starts noted on the way.
class IndexingSink : public ByteSink {
  public:
    IndexingSink(FileSink& file, LineIndex& index)
        : ByteSink(file.Name()), file_(file), index_(index) {}
    void Write(std::string_view bytes) override {
        file_.Write(bytes);
        index_.Append(bytes);
    }

  private:
    FileSink& file_;
    LineIndex& index_;
};

}  // namespace

ConversionJob::ConversionJob(ConversionHost& host, ScriptEngine& engine, std::string tracePath,
                             FileSink output)
    : host_(std::make_unique<WorkerHost>(host)),
      engine_(engine),
      tracePath_(std::move(tracePath)),
      output_(std::move(output)),
      worker_(QThread::create([this] { Run(); })) {
    worker_->start();
}

ConversionJob::~ConversionJob() {
    Cancel();
    Wait();
}

void ConversionJob::Cancel() {
    cancelled_.store(true);
    worker_->requestInterruption();
}

bool ConversionJob::CancelRequested() const {
    return cancelled_.load();
}

void ConversionJob::Wait() {
    worker_->wait();
}

ConversionJob::Outcome ConversionJob::Result() const {
    return CancelRequested() ? Outcome::kCancelled : outcome_;
}

void ConversionJob::Run() {
    try {
        IndexingSink sink(*output_, index_);
        framesFound_ = ConvertTrace(*host_, engine_, tracePath_, sink).framesFound;
        output_->Close();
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
    emit Finished();
}

}  // namespace linkscribe
