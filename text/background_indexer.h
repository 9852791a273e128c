#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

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
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    static constexpr std::size_t kQueuedBlocks = 8;
    void HandOn();  // the filling block to the queue
    void Run();

    std::vector<char> filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> queued_;
    std::vector<std::vector<char>> spare_;  // indexed blocks, for reuse
    bool finishing_ = false;
    bool stopping_ = false;
    LineIndex index_;
    std::thread worker_;
};

}  // namespace linkscribe
