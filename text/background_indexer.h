#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "common/bounded_queue.h"
#include "common/buffer_pool.h"
#include "text/line_index.h"

namespace linkscribe {

// A LineIndex fed on a thread of its own, so that indexing a text while it is written costs the
// writer only a copy of its bytes: they go in blocks through a short queue (the writer waits
// when it is full, so memory stays bounded).
class BackgroundIndexer {
  public:
    BackgroundIndexer();
    // Stops the thread; whatever was not indexed yet is dropped.
    ~BackgroundIndexer();
    BackgroundIndexer(const BackgroundIndexer&) = delete;
    BackgroundIndexer& operator=(const BackgroundIndexer&) = delete;

    // The next bytes of the text.
    void Append(std::string_view bytes);
    // Waits until every byte is indexed and gives the index; call once, after the last Append.
    LineIndex Finish();

  private:
    using Block = std::vector<char>;
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    static constexpr std::size_t kQueuedBlocks = 8;
    void HandOn();  // the filling block to the queue
    void Run();

    BufferPool<Block> blocks_;  // indexed blocks, for reuse
    std::unique_ptr<Block> filling_;
    BoundedQueue<std::unique_ptr<Block>> queue_{kQueuedBlocks};
    LineIndex index_;
    std::thread worker_;
};

}  // namespace linkscribe
