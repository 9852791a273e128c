/*
 * Collects bytes in blocks of 1 MiB and indexes them on a worker thread. Full blocks pass through
 * the queue, and the worker returns each to the pool for reuse. The index belongs to the worker
 * until it is joined.
 */
#include "text/background_indexer.h"

#include <algorithm>

namespace linkscribe {

BackgroundIndexer::BackgroundIndexer() : filling_(blocks_.Take()), worker_([this] { Run(); }) {
    filling_->reserve(kBlockSize);
}

BackgroundIndexer::~BackgroundIndexer() {
    queue_.Cancel();
    if (worker_.joinable()) worker_.join();
}

void BackgroundIndexer::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        // There is always room here, as a full block is handed on at once.
        const std::size_t n = std::min(bytes.size(), kBlockSize - filling_->size());
        filling_->insert(filling_->end(), bytes.begin(),
                         bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes.remove_prefix(n);
        if (filling_->size() == kBlockSize) HandOn();
    }
}

void BackgroundIndexer::HandOn() {
    queue_.Push(std::exchange(filling_, blocks_.Take()));
    filling_->clear();
    filling_->reserve(kBlockSize);
}

LineIndex BackgroundIndexer::Finish() {
    if (!filling_->empty()) HandOn();
    queue_.Close();
    // The join must follow Close, which lets the worker's loop end.
    worker_.join();
    return std::move(index_);
}

void BackgroundIndexer::Run() {
    while (std::optional<std::unique_ptr<Block>> block = queue_.Pop()) {
        index_.Append({(*block)->data(), (*block)->size()});
        blocks_.Give(std::move(*block));
    }
}

}  // namespace linkscribe
