#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/byte_sink.h"
#include "common/text_file.h"
#include "conversion/conversion_host.h"
#include "conversion/frame_cells.h"
#include "conversion/frame_record.h"
#include "conversion/trace_format.h"
#include "script/script_engine.h"

namespace linkscribe {

struct FrameBatch;

// Appends what is written to a string.
class AppendSink : public ByteSink {
  public:
    AppendSink() : ByteSink("memory") {}
    void Write(std::string_view bytes) override { target->append(bytes); }
    std::string* target = nullptr;
};

// The kept frames of one conversion decoded on several threads, as pigz compresses: the
// reader (the calling thread) hands batches of numbered frames to decoding threads, which
// have engines of their own over the compiled scripts they share; it takes the batches back
// in trace order, decodes in order what they left to it, and queues them for a writing
// thread. Bounded queues keep the memory flat whatever the trace's length.
//
// What carries from frame to frame stays as on one thread:
// - A batch is decoded with the scripts as they were when it was handed out. A change that
//   is noticed first lets every batch before be finished, so it takes effect from the next
//   batch on, for good.
// - A decoding thread leaves the frame that would show a message (or that meets an error),
//   and the rest of its batch, to the reader, which decodes them in order with the engine's
//   own notifier and missing-file memory, so messages come in frame order, as many, and an
//   error surfaces where one thread would have raised it.
// - Scripts may change while a message is shown: batches decoded with the earlier scripts
//   are then decoded again, in order.
class ParallelConversion {
  public:
    // jobs decoding threads and a writing one; batches grow to largestBatch frames. The host
    // shows, while a frame is decoded in order, the progress at which it was read, so that
    // a message comes up over the frame's own count.
    // decodedFrames, when given, is told of every frame in order on the calling thread.
    ParallelConversion(ConversionHost& host, ScriptEngine& engine, ByteSink& output,
                       FrameObserver* decodedFrames, int jobs, int largestBatch);
    // Stops and joins every thread; what has not been written by then is dropped.
    ~ParallelConversion();
    ParallelConversion(const ParallelConversion&) = delete;
    ParallelConversion& operator=(const ParallelConversion&) = delete;

    // A kept frame with its number. May throw the error of an earlier frame.
    void AddFrame(std::int32_t number, const FrameCells& cells, std::string_view directionWord,
                  std::string_view timeText, int cardNumber, int portNumber, TraceFormat format,
                  bool cut = false);
    // Decodes and writes every frame added; throws the first error in frame order.
    void Finish();
    // AddFrame or Finish threw: the conversion is over.
    bool Failed() const { return failed_; }

  private:
    void Dispatch();
    void AcceptReady();
    void AcceptFront();
    void DecodeInOrder(FrameBatch& batch);
    void TellDecoded(const FrameBatch& batch, size_t index);
    void ShowProgress(int position);
    std::unique_ptr<FrameBatch> TakeSpare();
    void ThrowIfWriteFailed();  // with the lock held
    struct Decoder;
    void DecodeAhead(Decoder& self);  // a decoding thread
    void WriteInOrder();              // the writing thread
    void Stop();

    ConversionHost& host_;
    ScriptEngine& engine_;
    FrameObserver* decodedFrames_;
    ByteSink& output_;
    const size_t largestBatch_;
    const size_t mostInFlight_;
    size_t batchLimit_ = 1;            // small batches first, so that output starts early
    std::uint64_t acceptedBytes_ = 0;  // output of the batches taken back so far
    bool failed_ = false;

    // The reader's own: the batch being filled, those handed out (in trace order), and what
    // it decodes in order with.
    std::unique_ptr<FrameBatch> current_;
    std::deque<std::unique_ptr<FrameBatch>> inFlight_;
    AppendSink inOrderSink_;
    TextFileWriter inOrderWriter_{inOrderSink_};
    FrameCells cells_;
    std::string bits_;

    std::mutex mutex_;                  // guards everything below
    std::condition_variable decoded_;   // a batch is decoded ahead
    std::condition_variable writable_;  // room in the write queue, or the writing failed
    std::condition_variable toWrite_;   // a batch to write, the end, or stopping
    std::deque<FrameBatch*> toDecode_;
    // Waiting decoding threads, the one that waited last on top: it is woken first, so that
    // no more threads run than the reader keeps busy, with their caches warm.
    std::vector<Decoder*> idle_;
    std::deque<std::unique_ptr<FrameBatch>> writeQueue_;
    std::vector<std::unique_ptr<FrameBatch>> spare_;
    std::exception_ptr writeError_;
    bool writeEnd_ = false;
    bool stopping_ = false;

    std::vector<std::unique_ptr<Decoder>> decoders_;
    std::thread writer_;
};

}  // namespace linkscribe
