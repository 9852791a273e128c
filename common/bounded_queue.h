#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace linkscribe {

// The one hand-off between threads: producers wait while it holds capacity items, so memory
// stays bounded whatever the input's length; consumers wait while it is empty. Close ends the
// items (consumers take what is left, then nothing); Cancel ends everything at once. A push
// wakes a waiting consumer only when no other is already on its way, and a consumer that
// takes an item and leaves more wakes the next: a producer that runs ahead pays no wake-up
// for each item while its consumers are busy anyway. The consumer that began to wait last is
// woken first, so that no more threads run than the producer keeps busy, their caches warm.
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
            Waiter self;
            waiting_.push_back(&self);
            self.wake.wait(lock, [&] { return self.woken || closed_ || cancelled_; });
            if (self.woken) {
                wakePending_ = false;
            } else {
                std::erase(waiting_, &self);
            }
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
    void Close() { End(closed_); }

    // Ends at once: Push and Pop return without an item, what is queued stays unread.
    void Cancel() { End(cancelled_); }

  private:
    // A consumer waiting for an item, on its own stack.
    struct Waiter {
        std::condition_variable wake;
        bool woken = false;
    };

    void WakeConsumer() {
        if (waiting_.empty() || wakePending_) return;
        Waiter* waiter = waiting_.back();
        waiting_.pop_back();
        waiter->woken = true;
        wakePending_ = true;
        waiter->wake.notify_one();
    }

    void End(bool& flag) {
        const std::lock_guard lock(mutex_);
        flag = true;
        for (Waiter* waiter : waiting_) waiter->wake.notify_one();
        notFull_.notify_all();
    }

    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable notFull_;
    std::deque<T> items_;
    std::vector<Waiter*> waiting_;  // the consumers waiting for an item, the last one on top
    bool wakePending_ = false;      // one of them is woken and has not looked yet
    bool closed_ = false;
    bool cancelled_ = false;
};

}  // namespace linkscribe
