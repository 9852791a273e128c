#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace linkscribe {

// The one hand-off between threads: producers wait while it holds capacity items, so memory
// stays bounded whatever the input's length; consumers wait while it is empty. Close ends the
// items (consumers take what is left, then nothing); Cancel ends everything at once. A push
// wakes a waiting consumer only when no other is already on its way, and a consumer that
// takes an item and leaves more wakes the next: a producer that runs ahead pays no wake-up
// for each item while its consumers are busy anyway.
template <typename T>
class BoundedQueue {
  public:
    explicit BoundedQueue(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}
    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // Waits for room; false (the item not taken) once the queue is closed or cancelled.
    bool Push(T item) {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [&] { return items_.size() < capacity_ || closed_ || cancelled_; });
        if (closed_ || cancelled_) return false;
        items_.push_back(std::move(item));
        WakeConsumer();
        return true;
    }

    // Waits for an item; nothing once the queue is closed and empty, or cancelled.
    std::optional<T> Pop() {
        std::unique_lock lock(mutex_);
        while (items_.empty() && !closed_ && !cancelled_) {
            ++sleeping_;
            notEmpty_.wait(lock, [&] { return wakePending_ || closed_ || cancelled_; });
            --sleeping_;
            wakePending_ = false;
        }
        if (cancelled_ || items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        if (!items_.empty()) WakeConsumer();
        lock.unlock();
        notFull_.notify_one();
        return item;
    }

    // An item if one is there, without waiting.
    std::optional<T> TryPop() {
        std::unique_lock lock(mutex_);
        if (cancelled_ || items_.empty()) return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        lock.unlock();
        notFull_.notify_one();
        return item;
    }

    // No more items: Push fails from now on, consumers take what is left.
    void Close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

    // Ends at once: Push and Pop return without an item, what is queued stays unread.
    void Cancel() {
        {
            const std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

  private:
    void WakeConsumer() {
        if (sleeping_ == 0 || wakePending_) return;
        wakePending_ = true;
        notEmpty_.notify_one();
    }

    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable notEmpty_;
    std::condition_variable notFull_;
    std::deque<T> items_;
    std::size_t sleeping_ = 0;  // consumers waiting for an item
    bool wakePending_ = false;  // one of them is woken and has not looked yet
    bool closed_ = false;
    bool cancelled_ = false;
};

}  // namespace linkscribe
