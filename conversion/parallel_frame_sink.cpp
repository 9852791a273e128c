#include "conversion/parallel_frame_sink.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "conversion/frame_writer.h"
#include "script/script_cache.h"
#include "script/script_constants.h"

namespace linkscribe {

namespace {
constexpr size_t kWriteQueueBatches = 8;
// A batch that once held a huge decode does not keep its memory for the next one.
constexpr size_t kKeptOutputCapacity = size_t{4} << 20;
}  // namespace

// One kept frame as the reader found it; its texts lie in the batch's input.
struct BatchedFrame {
    std::uint64_t headerAt;    // where its header line begins in the batch's output
    std::int64_t framesFound;  // the reader's count when it read the frame
    std::int32_t number;
    TraceFormat format;
    int cardNumber;
    int portNumber;
    std::uint32_t octetsAt;
    std::uint32_t octetsLength;
    std::uint32_t directionAt;
    std::uint32_t directionLength;
    std::uint32_t timeAt;
    std::uint32_t timeLength;
    std::uint32_t capturedOctets;  // a capture's lengths, for the note of a cut frame
    std::uint32_t frameOctets;
};

struct FrameBatch {
    std::vector<BatchedFrame> frames;
    std::string input;
    ScriptSnapshot snapshot;  // what it is decoded with ahead of the order
    std::string output;
    std::vector<FrameSummary> summaries;  // by frame, when an observer wants them
    // The observer's texts of the frames, where it prepares them, and where each one ends.
    std::string prepared;
    std::vector<std::uint32_t> preparedEnds;
    size_t decoded = 0;  // frames [0, decoded) are in output
    bool ready = false;  // back from its decoding thread (the reader's)

    std::string_view Text(std::uint32_t at, std::uint32_t length) const {
        return std::string_view(input).substr(at, length);
    }
    TraceFrame Frame(const BatchedFrame& frame) const {
        return {.octets = Text(frame.octetsAt, frame.octetsLength),
                .directionWord = Text(frame.directionAt, frame.directionLength),
                .timeText = Text(frame.timeAt, frame.timeLength),
                .cardNumber = frame.cardNumber,
                .portNumber = frame.portNumber,
                .format = frame.format,
                .number = frame.number,
                .capturedOctets = frame.capturedOctets,
                .frameOctets = frame.frameOctets};
    }
    FrameRecord Record(size_t index, std::uint64_t headerOffset) const {
        const BatchedFrame& frame = frames[index];
        return {frame.number,
                headerOffset,
                Text(frame.timeAt, frame.timeLength),
                Text(frame.directionAt, frame.directionLength),
                frame.cardNumber,
                frame.portNumber,
                &summaries[index]};
    }
    // The text an observer prepared of the frame at index.
    std::string_view Prepared(size_t index) const {
        const size_t from = index == 0 ? 0 : preparedEnds[index - 1];
        return std::string_view(prepared).substr(from, preparedEnds[index] - from);
    }
    // The frame at index, and every one after it, prepared again.
    void DropPreparedFrom(size_t index) {
        if (preparedEnds.size() <= index) return;
        preparedEnds.resize(index);
        prepared.resize(index == 0 ? 0 : preparedEnds.back());
    }
    void Prepare(const FrameObserver& observer, size_t index) {
        observer.Prepare(Record(index, 0), prepared);
        preparedEnds.push_back(static_cast<std::uint32_t>(prepared.size()));
    }
    // Keeps the text in input; where it is.
    std::uint32_t Keep(std::string_view text, std::uint32_t& length) {
        const auto at = static_cast<std::uint32_t>(input.size());
        input.append(text);
        length = static_cast<std::uint32_t>(text.size());
        return at;
    }
    void Clear() {
        frames.clear();
        input.clear();
        snapshot = {};
        if (output.capacity() > kKeptOutputCapacity) std::string().swap(output);
        output.clear();
        prepared.clear();
        preparedEnds.clear();
        decoded = 0;
        ready = false;
    }
};

namespace {

// Ahead of the order: frame after frame until one that must be left to the in-order
// decoding, whose output is then dropped again. Without text the frames are decoded into
// unread, only for their summaries.
void DecodeBatchAhead(FrameBatch& batch, ScriptWorker& worker, AppendSink& sink,
                      TextFileWriter& writer, TextFileWriter& unread, std::string& bits,
                      const DecodeWants& wants, const FrameObserver* preparer) {
    batch.output.clear();
    batch.DropPreparedFrom(0);
    if (wants.summary) batch.summaries.resize(batch.frames.size());
    sink.target = &batch.output;
    size_t i = 0;
    for (; i < batch.frames.size(); ++i) {
        const size_t start = batch.output.size();
        bool decoded = false;
        try {
            const TraceFrame frame = batch.Frame(batch.frames[i]);
            if (wants.text) {
                batch.frames[i].headerAt = start + 2;  // behind the line end before it
                WriteFrameBlock(writer, frame, bits);
                decoded = worker.RunScripts(bits, writer, kStartScriptName, batch.snapshot,
                                            ScriptFactsOf(frame));
                if (decoded) writer.Flush();
            } else {
                batch.frames[i].headerAt = 0;
                FrameBits(frame, bits);
                decoded = worker.RunScripts(bits, unread, kStartScriptName, batch.snapshot,
                                            ScriptFactsOf(frame));
                unread.DiscardBuffered();
            }
            if (decoded && wants.summary) {
                worker.SwapSummary(batch.summaries[i]);
                if (preparer != nullptr) batch.Prepare(*preparer, i);
            }
        } catch (...) {
            decoded = false;  // the in-order decoding meets it again
        }
        if (!decoded) {
            writer.DiscardBuffered();
            batch.output.resize(start);
            batch.DropPreparedFrom(i);
            break;
        }
    }
    batch.decoded = i;
}

}  // namespace

ParallelFrameSink::ParallelFrameSink(ConversionHost& host, ScriptEngine& engine, ByteSink& output,
                                     FrameObserver* decodedFrames, int jobs, int largestBatch,
                                     bool observeOnWritingThread)
    : host_(host),
      engine_(engine),
      decodedFrames_(decodedFrames),
      writerTells_(observeOnWritingThread ? decodedFrames : nullptr),
      readerTells_(observeOnWritingThread ? nullptr : decodedFrames),
      // The lines are made of summaries: only where the frames are decoded for them.
      preparer_(writerTells_ != nullptr && writerTells_->Prepares() && engine.Wants().summary
                    ? writerTells_
                    : nullptr),
      output_(output),
      wants_(engine.Wants()),
      largestBatch_(static_cast<size_t>(std::max(1, largestBatch))),
      mostInFlight_(2 * static_cast<size_t>(std::max(1, jobs)) + 2),
      current_(std::make_unique<FrameBatch>()),
      toDecode_(mostInFlight_),
      decoded_(mostInFlight_),
      toWrite_(kWriteQueueBatches),
      spare_(mostInFlight_ + kWriteQueueBatches + 2) {
    try {
        writer_ = std::thread([this] { WriteInOrder(); });
        for (int i = 0; i < jobs; ++i) {
            try {
                decoders_.emplace_back([this] { DecodeAhead(); });
            } catch (const std::system_error&) {
                // Fewer threads than asked for (a resource limit) decode all the same.
                if (decoders_.empty()) throw;
                break;
            }
        }
    } catch (...) {
        Stop();
        throw;
    }
}

ParallelFrameSink::~ParallelFrameSink() {
    Stop();
}

void ParallelFrameSink::Stop() {
    // The decoding threads never wait to hand a batch back: no more are in flight than
    // decoded_ holds.
    toDecode_.Cancel();
    toWrite_.Cancel();
    for (std::thread& decoder : decoders_) {
        if (decoder.joinable()) decoder.join();
    }
    if (writer_.joinable()) writer_.join();
}

void ParallelFrameSink::Take(const TraceFrame& frame) {
    FrameBatch& batch = *current_;
    BatchedFrame& kept = batch.frames.emplace_back();
    kept.framesFound = progress_ != nullptr ? progress_->framesFound : 0;
    kept.number = frame.number;
    kept.format = frame.format;
    kept.cardNumber = frame.cardNumber;
    kept.portNumber = frame.portNumber;
    kept.octetsAt = batch.Keep(frame.octets, kept.octetsLength);
    kept.directionAt = batch.Keep(frame.directionWord, kept.directionLength);
    kept.timeAt = batch.Keep(frame.timeText, kept.timeLength);
    kept.capturedOctets = frame.capturedOctets;
    kept.frameOctets = frame.frameOctets;
    if (batch.frames.size() >= batchLimit_) Dispatch();
}

void ParallelFrameSink::Finish() {
    if (!current_->frames.empty()) Dispatch();
    while (!inFlight_.empty()) AcceptFront();
    toDecode_.Close();
    toWrite_.Close();
    writer_.join();
    ThrowIfWriteFailed();
}

void ParallelFrameSink::Dispatch() {
    // In-order work first: it may show messages, after which the scripts may differ.
    AcceptReady();
    while (inFlight_.size() >= mostInFlight_) AcceptFront();
    if (engine_.ScriptChangeNoticed()) {
        // Every earlier batch ends with the scripts it was decoded with; the change takes
        // effect from this batch on.
        while (!inFlight_.empty()) AcceptFront();
        engine_.TakeScriptChanges();
    }
    ThrowIfWriteFailed();
    current_->snapshot = engine_.Snapshot();
    FrameBatch* batch = current_.get();
    inFlight_.push_back(std::move(current_));
    toDecode_.Push(batch);  // never full: no more are in flight than it holds
    current_ = spare_.Take();
    current_->Clear();
    batchLimit_ = std::min(batchLimit_ * 2, largestBatch_);
}

void ParallelFrameSink::AcceptReady() {
    while (std::optional<FrameBatch*> back = decoded_.TryPop()) (*back)->ready = true;
    while (!inFlight_.empty() && inFlight_.front()->ready) AcceptFront();
}

void ParallelFrameSink::AcceptFront() {
    FrameBatch& batch = *inFlight_.front();
    while (!batch.ready) decoded_.Pop().value()->ready = true;
    DecodeInOrder(batch);
    std::unique_ptr<FrameBatch> done = std::move(inFlight_.front());
    inFlight_.pop_front();
    if (!toWrite_.Push(std::move(done))) ThrowIfWriteFailed();
}

void ParallelFrameSink::DecodeInOrder(FrameBatch& batch) {
    if (batch.snapshot.scripts->generation != engine_.ScriptsGeneration()) {
        // The scripts changed at an earlier frame, while a message was shown.
        batch.output.clear();
        batch.decoded = 0;
    }
    batch.DropPreparedFrom(batch.decoded);
    batch.snapshot = {};
    if (readerTells_ != nullptr) {
        for (size_t i = 0; i < batch.decoded; ++i) TellDecoded(batch, i, acceptedBytes_);
    }
    if (batch.decoded < batch.frames.size()) {
        inOrderSink_.target = &batch.output;
        shownFound_ = progress_ != nullptr ? progress_->framesFound : 0;
        for (size_t i = batch.decoded; i < batch.frames.size(); ++i) {
            BatchedFrame& frame = batch.frames[i];
            ShowProgress(frame.framesFound);
            const TraceFrame read = batch.Frame(frame);
            if (wants_.text) {
                frame.headerAt = batch.output.size() + 2;
                WriteFrameBlock(inOrderWriter_, read, bits_);
                engine_.RunScriptsInOrder(bits_, inOrderWriter_, kStartScriptName,
                                          ScriptFactsOf(read));
                inOrderWriter_.Flush();
            } else {
                frame.headerAt = 0;
                FrameBits(read, bits_);
                engine_.RunScriptsInOrder(bits_, unread_, kStartScriptName, ScriptFactsOf(read));
                unread_.DiscardBuffered();
            }
            if (decodedFrames_ != nullptr) {
                batch.summaries.resize(batch.frames.size());
                batch.summaries[i] = engine_.Summary();
                if (readerTells_ != nullptr) TellDecoded(batch, i, acceptedBytes_);
                if (preparer_ != nullptr) batch.Prepare(*preparer_, i);
            }
        }
        if (progress_ != nullptr) ShowProgress(progress_->framesFound);
        batch.decoded = batch.frames.size();
    }
    acceptedBytes_ += batch.output.size();
}

void ParallelFrameSink::TellDecoded(const FrameBatch& batch, size_t index,
                                    std::uint64_t bytesBefore) {
    if (preparer_ != nullptr) {
        writerTells_->FramePrepared(batch.Prepared(index));
        return;
    }
    const std::uint64_t headerOffset = wants_.text ? bytesBefore + batch.frames[index].headerAt : 0;
    (writerTells_ != nullptr ? writerTells_ : readerTells_)
        ->FrameDecoded(batch.Record(index, headerOffset));
}

void ParallelFrameSink::ShowProgress(std::int64_t framesFound) {
    if (progress_ == nullptr || framesFound == shownFound_) return;
    ConversionProgress shown = *progress_;
    shown.framesFound = framesFound;
    host_.ReportProgress(shown);
    shownFound_ = framesFound;
}

void ParallelFrameSink::ThrowIfWriteFailed() {
    const std::lock_guard lock(errorMutex_);
    if (writeError_ != nullptr) std::rethrow_exception(writeError_);
}

void ParallelFrameSink::DecodeAhead() {
    ScriptWorker worker(engine_.Cache());
    worker.SetDecodeWants(wants_);
    AppendSink sink;
    TextFileWriter writer(sink);
    DiscardSink nowhere;
    TextFileWriter unread(nowhere);
    std::string bits;
    while (std::optional<FrameBatch*> batch = toDecode_.Pop()) {
        DecodeBatchAhead(**batch, worker, sink, writer, unread, bits, wants_, preparer_);
        decoded_.Push(*batch);
    }
}

void ParallelFrameSink::WriteInOrder() {
    std::uint64_t written = 0;  // output of the batches before
    while (std::optional<std::unique_ptr<FrameBatch>> batch = toWrite_.Pop()) {
        try {
            const FrameBatch& done = **batch;
            if (writerTells_ != nullptr) {
                for (size_t i = 0; i < done.frames.size(); ++i) TellDecoded(done, i, written);
            }
            if (!done.output.empty()) output_.Write(done.output);
            written += done.output.size();
        } catch (...) {
            {
                const std::lock_guard lock(errorMutex_);
                writeError_ = std::current_exception();
            }
            toWrite_.Cancel();  // the reader's next hand-off fails and finds the error
            return;
        }
        spare_.Give(std::move(*batch));
    }
}

}  // namespace linkscribe
