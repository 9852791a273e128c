#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/bounded_queue.h"
#include "common/buffer_pool.h"
#include "common/byte_sink.h"
#include "common/text_file.h"
#include "conversion/conversion_host.h"
#include "conversion/frame_record.h"
#include "conversion/frame_sink.h"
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
class ParallelFrameSink : public FrameSink {
  public:
    // jobs decoding threads and a writing one; batches grow to largestBatch frames.
    // decodedFrames, when given, is told of every frame in order on the calling thread, or
    // on the writing one with observeOnWritingThread (just before the frame's batch is
    // written). The frames are decoded for what the engine decodes them for when the sink
    // is made.
    ParallelFrameSink(ConversionHost& host, ScriptEngine& engine, ByteSink& output,
                      FrameObserver* decodedFrames, int jobs, int largestBatch,
                      bool observeOnWritingThread = false);
    // Stops and joins every thread; what has not been written by then is dropped.
    ~ParallelFrameSink() override;
    ParallelFrameSink(const ParallelFrameSink&) = delete;
    ParallelFrameSink& operator=(const ParallelFrameSink&) = delete;

    // The reader's progress: while a frame is decoded in order, the host is shown the count
    // at which it was read, so that a message comes up over the frame's own count.
    void ShowProgressOf(const ConversionProgress& progress) { progress_ = &progress; }

    // A kept frame. May throw the error of an earlier frame.
    void Take(const TraceFrame& frame) override;
    // Decodes and writes every frame taken; throws the first error in frame order.
    void Finish() override;

  private:
    void Dispatch();
    void AcceptReady();
    void AcceptFront();
    void DecodeInOrder(FrameBatch& batch);
    // On the thread that tells: the calling one, or the writing one.
    void TellDecoded(const FrameBatch& batch, size_t index, std::uint64_t bytesBefore);
    void ShowProgress(std::int64_t framesFound);
    void ThrowIfWriteFailed();
    void DecodeAhead();   // a decoding thread
    void WriteInOrder();  // the writing thread
    void Stop();

    ConversionHost& host_;
    ScriptEngine& engine_;
    FrameObserver* decodedFrames_;
    // Told on the writing thread (which counts its own bytes), not on the calling one.
    FrameObserver* const writerTells_;
    FrameObserver* const readerTells_;
    // The writing thread's observer where it has its texts prepared beside the decoding.
    const FrameObserver* const preparer_;
    ByteSink& output_;
    const DecodeWants wants_;
    const ConversionProgress* progress_ = nullptr;
    const size_t largestBatch_;
    const size_t mostInFlight_;
    size_t batchLimit_ = 1;            // small batches first, so that output starts early
    std::uint64_t acceptedBytes_ = 0;  // output of the batches taken back so far
    std::int64_t shownFound_ = 0;      // the frame count the host was shown last

    // The reader's own: the batch being filled, those handed out (in trace order), and what
    // it decodes in order with.
    std::unique_ptr<FrameBatch> current_;
    std::deque<std::unique_ptr<FrameBatch>> inFlight_;
    AppendSink inOrderSink_;
    TextFileWriter inOrderWriter_{inOrderSink_};
    DiscardSink nowhere_;  // without text: what the lines would still write
    TextFileWriter unread_{nowhere_};
    std::string bits_;

    BoundedQueue<FrameBatch*> toDecode_;  // to the decoding threads
    BoundedQueue<FrameBatch*> decoded_;   // back from them, in any order
    BoundedQueue<std::unique_ptr<FrameBatch>> toWrite_;
    // Written batches, for the reader to fill again: as many as can be on their way, so that
    // none is made anew.
    BufferPool<FrameBatch> spare_;
    std::mutex errorMutex_;
    std::exception_ptr writeError_;

    std::vector<std::thread> decoders_;
    std::thread writer_;
};

}  // namespace linkscribe
