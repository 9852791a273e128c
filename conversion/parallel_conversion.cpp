#include "conversion/parallel_conversion.h"

#include <algorithm>
#include <cstring>

#include "common/decimal_text.h"
#include "conversion/frame_writer.h"
#include "script/script_cache.h"

namespace linkscribe {

namespace {
// With this many batches waiting for the writing thread, AcceptFront blocks, so a slow output
// holds the reader back instead of filling memory.
constexpr size_t kWriteQueueBatches = 8;
// A batch that once held a huge decode does not keep its memory for the next one.
constexpr size_t kKeptOutputCapacity = size_t{4} << 20;
const std::string kStartScriptName(kStartScript);
}  // namespace

// One kept frame as the reader found it; its texts lie in the batch's input.
struct BatchedFrame {
    std::uint64_t headerAt;  // where its header line begins in the batch's output
    std::int32_t number;
    int progress;  // the host's progress position when the frame was read
    TraceFormat format;
    int cardNumber;
    int portNumber;
    std::uint32_t cellsAt;  // per octet cell: its length and two characters
    std::uint32_t cellCount;
    std::uint32_t directionAt;
    std::uint32_t directionLength;
    std::uint32_t timeAt;
    std::uint32_t timeLength;
    bool cut;  // the trace held fewer octets than the frame had
};

// Reused from batch to batch so that its buffers keep their capacity. inFlight_ owns it while a
// decoding thread works on it through a plain pointer.
struct FrameBatch {
    std::vector<BatchedFrame> frames;
    std::string input;
    ScriptSnapshot snapshot;  // what it is decoded with ahead of the order
    std::string output;
    std::vector<FrameSummary> summaries;  // by frame, when an observer wants them
    size_t decoded = 0;                   // frames [0, decoded) are in output
    bool ready = false;                   // its decoding thread is done with it

    // Frames hold offsets, not views, because input may move in memory while AddFrame is still
    // growing it.
    std::string_view Text(std::uint32_t at, std::uint32_t length) const {
        return std::string_view(input).substr(at, length);
    }
    // summaries may keep old entries: each one is assigned again before TellDecoded passes it on.
    void Clear() {
        frames.clear();
        input.clear();
        snapshot = {};
        // clear() alone would keep the capacity; swapping with a temporary string releases it.
        if (output.capacity() > kKeptOutputCapacity) std::string().swap(output);
        output.clear();
        decoded = 0;
        ready = false;
    }
};

namespace {

// Rebuilds the cells that AddFrame packed and writes the frame's block. A cell "4a" lies in input
// as the bytes 2, '4', 'a', and cell numbers start at 1. bits is filled here for the script run
// that follows.
void WriteRecordBlock(TextFileWriter& output, const FrameBatch& batch, const BatchedFrame& frame,
                      FrameCells& cells, std::string& bits) {
    cells.Clear();
    const char* cell = batch.input.data() + frame.cellsAt;
    for (std::uint32_t i = 1; i <= frame.cellCount; ++i, cell += 3) {
        cells.Set(static_cast<int>(i),
                  std::string_view(cell + 1, static_cast<std::uint8_t>(*cell)));
    }
    WriteFrameBlock(output, frame.number, cells,
                    batch.Text(frame.directionAt, frame.directionLength),
                    batch.Text(frame.timeAt, frame.timeLength), frame.cardNumber, frame.portNumber,
                    frame.format, bits);
}

// Ahead of the order: frame after frame until one that must be left to the in-order
// decoding, whose output is then dropped again.
void DecodeBatchAhead(FrameBatch& batch, ScriptWorker& worker, AppendSink& sink,
                      TextFileWriter& writer, FrameCells& cells, std::string& bits,
                      bool keepSummaries) {
    batch.output.clear();
    if (keepSummaries) batch.summaries.resize(batch.frames.size());
    sink.target = &batch.output;
    size_t i = 0;
    for (; i < batch.frames.size(); ++i) {
        const size_t start = batch.output.size();
        batch.frames[i].headerAt = start + 2;  // behind the line end before it
        bool decoded = false;
        try {
            WriteRecordBlock(writer, batch, batch.frames[i], cells, bits);
            const BatchedFrame& record = batch.frames[i];
            decoded = worker.RunScripts(
                bits, writer, kStartScriptName, batch.snapshot,
                {batch.Text(record.directionAt, record.directionLength), record.cut});
            if (decoded) writer.Flush();
            if (decoded && keepSummaries) batch.summaries[i] = worker.Summary();
        } catch (...) {
            decoded = false;  // the in-order decoding meets it again
        }
        if (!decoded) {
            writer.DiscardBuffered();
            batch.output.resize(start);
            break;
        }
    }
    batch.decoded = i;
}

}  // namespace

struct ParallelConversion::Decoder {
    std::thread thread;
    std::condition_variable wake;
    bool woken = false;  // taken off the idle ones, to look for a batch
};

ParallelConversion::ParallelConversion(ConversionHost& host, ScriptEngine& engine, ByteSink& output,
                                       FrameObserver* decodedFrames, int jobs, int largestBatch)
    : host_(host),
      engine_(engine),
      decodedFrames_(decodedFrames),
      output_(output),
      largestBatch_(static_cast<size_t>(std::max(1, largestBatch))),
      mostInFlight_(2 * static_cast<size_t>(std::max(1, jobs)) + 2),
      current_(std::make_unique<FrameBatch>()) {
    try {
        writer_ = std::thread([this] { WriteInOrder(); });
        for (int i = 0; i < jobs; ++i) {
            decoders_.push_back(std::make_unique<Decoder>());
            Decoder& decoder = *decoders_.back();
            decoder.thread = std::thread([this, &decoder] { DecodeAhead(decoder); });
        }
    } catch (...) {
        Stop();
        throw;
    }
}

ParallelConversion::~ParallelConversion() {
    Stop();
}

void ParallelConversion::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (const auto& decoder : decoders_) decoder->wake.notify_one();
    toWrite_.notify_all();
    writable_.notify_all();
    for (const auto& decoder : decoders_) {
        if (decoder->thread.joinable()) decoder->thread.join();
    }
    if (writer_.joinable()) writer_.join();
}

void ParallelConversion::AddFrame(std::int32_t number, const FrameCells& cells,
                                  std::string_view directionWord, std::string_view timeText,
                                  int cardNumber, int portNumber, TraceFormat format, bool cut) {
    FrameBatch& batch = *current_;
    std::string& input = batch.input;
    BatchedFrame frame{};
    frame.number = number;
    frame.progress = host_.ProgressPosition();
    frame.format = format;
    frame.cardNumber = cardNumber;
    frame.portNumber = portNumber;
    frame.cut = cut;
    const int n = cells.OctetCount();
    const size_t at = input.size();
    input.resize(at + 3 * static_cast<size_t>(n) + directionWord.size() + timeText.size());
    char* out = input.data() + at;
    for (int i = 1; i <= n; ++i, out += 3) {
        const std::string_view cell = cells[i];
        out[0] = static_cast<char>(cell.size());
        out[1] = cell.size() > 0 ? cell[0] : '\0';
        out[2] = cell.size() > 1 ? cell[1] : '\0';
    }
    frame.cellsAt = static_cast<std::uint32_t>(at);
    frame.cellCount = static_cast<std::uint32_t>(n);
    frame.directionAt = static_cast<std::uint32_t>(out - input.data());
    frame.directionLength = static_cast<std::uint32_t>(directionWord.size());
    if (!directionWord.empty()) std::memcpy(out, directionWord.data(), directionWord.size());
    out += directionWord.size();
    frame.timeAt = static_cast<std::uint32_t>(out - input.data());
    frame.timeLength = static_cast<std::uint32_t>(timeText.size());
    if (!timeText.empty()) std::memcpy(out, timeText.data(), timeText.size());
    batch.frames.push_back(frame);
    if (batch.frames.size() < batchLimit_) return;
    try {
        Dispatch();
    } catch (...) {
        failed_ = true;
        throw;
    }
}

void ParallelConversion::Finish() {
    try {
        if (!current_->frames.empty()) Dispatch();
        while (!inFlight_.empty()) AcceptFront();
        {
            std::lock_guard lock(mutex_);
            writeEnd_ = true;
        }
        toWrite_.notify_all();
        // The last write can still fail after everything is queued, so writeError_ is looked at
        // only once the writing thread has ended.
        writer_.join();
        std::lock_guard lock(mutex_);
        ThrowIfWriteFailed();
    } catch (...) {
        failed_ = true;
        throw;
    }
}

void ParallelConversion::Dispatch() {
    // In-order work first: it may show messages, after which the scripts may differ.
    AcceptReady();
    while (inFlight_.size() >= mostInFlight_) AcceptFront();
    if (engine_.ScriptChangeNoticed()) {
        // Every earlier batch ends with the scripts it was decoded with; the change takes
        // effect from this batch on.
        while (!inFlight_.empty()) AcceptFront();
        engine_.TakeScriptChanges();
    }
    current_->snapshot = engine_.Snapshot();
    FrameBatch* batch = current_.get();
    Decoder* woken = nullptr;
    {
        std::lock_guard lock(mutex_);
        ThrowIfWriteFailed();
        inFlight_.push_back(std::move(current_));
        toDecode_.push_back(batch);
        if (!idle_.empty()) {
            woken = idle_.back();
            idle_.pop_back();
            woken->woken = true;
        }
    }
    if (woken != nullptr) woken->wake.notify_one();
    current_ = TakeSpare();
    batchLimit_ = std::min(batchLimit_ * 2, largestBatch_);
}

// Takes back finished batches without waiting and stops at the first unfinished one, even if later
// ones are ready, to keep trace order. The lock is released before AcceptFront, which locks the
// same mutex itself.
void ParallelConversion::AcceptReady() {
    while (!inFlight_.empty()) {
        {
            std::lock_guard lock(mutex_);
            if (!inFlight_.front()->ready) return;
        }
        AcceptFront();
    }
}

void ParallelConversion::AcceptFront() {
    FrameBatch& batch = *inFlight_.front();
    {
        std::unique_lock lock(mutex_);
        // Seeing ready under the lock also makes everything the decoding thread wrote to the batch
        // visible here.
        decoded_.wait(lock, [&] { return batch.ready; });
    }
    // Runs without the lock, so the other threads carry on while a message is shown. If it throws,
    // the batch is still at the front of inFlight_.
    DecodeInOrder(batch);
    std::unique_ptr<FrameBatch> done = std::move(inFlight_.front());
    inFlight_.pop_front();
    {
        std::unique_lock lock(mutex_);
        writable_.wait(lock, [&] {
            return writeError_ != nullptr || stopping_ || writeQueue_.size() < kWriteQueueBatches;
        });
        ThrowIfWriteFailed();
        writeQueue_.push_back(std::move(done));
    }
    toWrite_.notify_one();
}

void ParallelConversion::DecodeInOrder(FrameBatch& batch) {
    if (batch.snapshot.scripts->generation != engine_.ScriptsGeneration()) {
        // The scripts changed at an earlier frame, while a message was shown.
        batch.output.clear();
        batch.decoded = 0;
    }
    batch.snapshot = {};
    for (size_t i = 0; i < batch.decoded; ++i) TellDecoded(batch, i);
    if (batch.decoded < batch.frames.size()) {
        inOrderSink_.target = &batch.output;
        const int readerProgress = host_.ProgressPosition();
        for (size_t i = batch.decoded; i < batch.frames.size(); ++i) {
            BatchedFrame& frame = batch.frames[i];
            ShowProgress(frame.progress);
            frame.headerAt = batch.output.size() + 2;
            WriteRecordBlock(inOrderWriter_, batch, frame, cells_, bits_);
            engine_.RunScriptsInOrder(
                bits_, inOrderWriter_, kStartScriptName,
                {batch.Text(frame.directionAt, frame.directionLength), frame.cut});
            inOrderWriter_.Flush();
            if (decodedFrames_ != nullptr) {
                batch.summaries.resize(batch.frames.size());
                batch.summaries[i] = engine_.Summary();
                TellDecoded(batch, i);
            }
        }
        ShowProgress(readerProgress);
        batch.decoded = batch.frames.size();
    }
    acceptedBytes_ += batch.output.size();
}

// The texts and the summary pointer refer into the batch, which is later cleared and reused, so an
// observer must copy what it wants to keep.
void ParallelConversion::TellDecoded(const FrameBatch& batch, size_t index) {
    if (decodedFrames_ == nullptr) return;
    const BatchedFrame& frame = batch.frames[index];
    decodedFrames_->FrameDecoded({frame.number, acceptedBytes_ + frame.headerAt,
                                  batch.Text(frame.timeAt, frame.timeLength),
                                  batch.Text(frame.directionAt, frame.directionLength),
                                  frame.cardNumber, frame.portNumber, &batch.summaries[index]});
}

void ParallelConversion::ShowProgress(int position) {
    if (position == host_.ProgressPosition()) return;
    host_.SetProgressPosition(position);
    host_.SetCaption(std::string(DecimalText(position).View()));
}

std::unique_ptr<FrameBatch> ParallelConversion::TakeSpare() {
    std::unique_ptr<FrameBatch> batch;
    {
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    if (batch == nullptr) return std::make_unique<FrameBatch>();
    batch->Clear();
    return batch;
}

void ParallelConversion::ThrowIfWriteFailed() {
    if (writeError_ != nullptr) std::rethrow_exception(writeError_);
}

void ParallelConversion::DecodeAhead(Decoder& self) {
    ScriptWorker worker(engine_.Cache());
    AppendSink sink;
    TextFileWriter writer(sink);
    FrameCells cells;
    std::string bits;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (toDecode_.empty()) {
            self.woken = false;
            idle_.push_back(&self);
            self.wake.wait(lock, [&] { return stopping_ || self.woken; });
            continue;
        }
        FrameBatch* batch = toDecode_.front();
        toDecode_.pop_front();
        lock.unlock();
        DecodeBatchAhead(*batch, worker, sink, writer, cells, bits, decodedFrames_ != nullptr);
        lock.lock();
        batch->ready = true;
        decoded_.notify_one();
    }
}

void ParallelConversion::WriteInOrder() {
    std::unique_lock lock(mutex_);
    for (;;) {
        toWrite_.wait(lock, [&] { return stopping_ || writeEnd_ || !writeQueue_.empty(); });
        // The end flag alone does not stop the thread: queued batches are written first, and it
        // returns once the queue is empty. stopping_ leaves them unwritten.
        if (stopping_ || writeQueue_.empty()) return;
        std::unique_ptr<FrameBatch> batch = std::move(writeQueue_.front());
        writeQueue_.pop_front();
        writable_.notify_one();
        lock.unlock();
        try {
            if (!batch->output.empty()) output_.Write(batch->output);
        } catch (...) {
            // The error is stored under the lock and the reader woken, as it may be waiting for
            // room that will no longer come. It is rethrown on the calling thread by
            // ThrowIfWriteFailed.
            lock.lock();
            writeError_ = std::current_exception();
            writable_.notify_all();
            return;
        }
        batch->Clear();
        lock.lock();
        spare_.push_back(std::move(batch));
    }
}

}  // namespace linkscribe
