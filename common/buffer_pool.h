#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace linkscribe {

// Buffers that go round between threads: whoever is done with one gives it back, whoever
// needs one takes a spare before a new one is made, so their storage serves again. The
// taker clears what it takes. Keeps at most mostSpare of them.
template <typename T>
class BufferPool {
  public:
    explicit BufferPool(std::size_t mostSpare = 16) : mostSpare_(mostSpare) {}
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    std::unique_ptr<T> Take() {
        {
            const std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                std::unique_ptr<T> buffer = std::move(spare_.back());
                spare_.pop_back();
                return buffer;
            }
        }
        return std::make_unique<T>();
    }

    void Give(std::unique_ptr<T> buffer) {
        if (buffer == nullptr) return;
        const std::lock_guard lock(mutex_);
        if (spare_.size() < mostSpare_) spare_.push_back(std::move(buffer));
    }

  private:
    const std::size_t mostSpare_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> spare_;
};

}  // namespace linkscribe
