#include "app/conversion_job.h"

#include <new>

#include "common/io_error.h"
#include "text/background_indexer.h"

namespace linkscribe {

ConversionJob::ConversionJob(ConversionHost& host, std::string failureSubject, Work work,
                             LateCancel lateCancel)
    : host_(host),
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
    try {
        result_ = work_(host_, stop_.get_token());
        outcome_ = Outcome::kDone;
    } catch (const ConversionCancelled&) {
        outcome_ = Outcome::kCancelled;
    } catch (const IoError& error) {
        failure_ = error.what();
    } catch (const std::bad_alloc&) {
        // Out of memory on a huge trace ends this pass only.
        failure_ = "Cannot " + failureSubject_ + ": " + kOutOfMemory;
    } catch (const std::exception& error) {
        // Nothing may leave the thread.
        failure_ = "Cannot " + failureSubject_ + ": " + error.what();
    }
    work_ = nullptr;  // its output closed before anyone deletes or renames it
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
                                    std::shared_ptr<LineIndex> index, const FrameFilter& filter,
                                    FrameObserver* decodedFrames) {
    // Shared, since a Work is copyable; the job's worker holds the last reference.
    auto file = std::make_shared<FileSink>(std::move(output));
    return [&engine, tracePath = std::move(tracePath), file, index, filter, decodedFrames](
               ConversionHost& host, std::stop_token stop) {
        IndexingSink sink(*file);
        ConversionOptions options;
        options.filter = filter;
        options.jobs = DefaultConversionJobs();
        options.stop = std::move(stop);
        options.decodedFrames = decodedFrames;
        // The frame list's copy of each frame on the writing thread, not on the reading one,
        // which every decoding thread waits on.
        options.observeOnWritingThread = true;
        const ConversionResult result = ConvertTrace(host, engine, tracePath, sink, options);
        file->Close();
        *index = sink.Finish();
        return result;
    };
}

}  // namespace linkscribe
