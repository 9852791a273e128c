/*
 * Collects appended bytes into blocks of 1 MiB and indexes them in order on a worker thread.
 * HandOn() moves a full block into the queue, Run() takes it out, indexes it and puts the emptied
 * buffer in spare_ for reuse. The mutex guards the queue, the spares and the flags; filling_
 * belongs to the caller, and index_ to the worker until it is joined.
 */
#include "text/background_indexer.h"

#include <algorithm>

namespace linkscribe {

// The thread starts at once, so worker_ must stay the last member: all that Run() uses is then
// already constructed.
BackgroundIndexer::BackgroundIndexer() : worker_([this] { Run(); }) {
    filling_.reserve(kBlockSize);
}

BackgroundIndexer::~BackgroundIndexer() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundIndexer::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kBlockSize - filling_.size());
        filling_.insert(filling_.end(), bytes.begin(),
                        bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes.remove_prefix(n);
        if (filling_.size() == kBlockSize) HandOn();
    }
}

void BackgroundIndexer::HandOn() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queued_.size() < kQueuedBlocks || stopping_; });
    queued_.push_back(std::move(filling_));
    if (spare_.empty()) {
        filling_ = std::vector<char>();
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    // A reused block still holds its old bytes; clear() drops them but keeps the capacity.
    filling_.clear();
    filling_.reserve(kBlockSize);
    lock.unlock();
    changed_.notify_all();
}

LineIndex BackgroundIndexer::Finish() {
    if (!filling_.empty()) HandOn();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    // After the join no thread touches index_, so it can be moved out without the lock.
    worker_.join();
    return std::move(index_);
}

void BackgroundIndexer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queued_.empty() || finishing_ || stopping_; });
        if (stopping_ || queued_.empty()) return;  // stopped, or finished with nothing left
        std::vector<char> block = std::move(queued_.front());
        queued_.pop_front();
        // Indexing runs unlocked, so the writer can queue further blocks meanwhile.
        lock.unlock();
        changed_.notify_all();  // room in the queue
        index_.Append({block.data(), block.size()});
        lock.lock();
        spare_.push_back(std::move(block));
    }
}

}  // namespace linkscribe
