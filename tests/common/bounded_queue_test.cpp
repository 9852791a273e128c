// The one hand-off between threads and the buffers that go round with it. These tests also
// run under ThreadSanitizer (scripts/test, build-tsan).
#include "common/bounded_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "common/buffer_pool.h"

namespace linkscribe {
namespace {

// Waits (at most 30 s) until done() holds.
template <typename Done>
bool WaitUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// A producer that runs ahead waits once the queue holds its capacity, and goes on for every
// item taken out.
TEST(BoundedQueue, ProducerWaitsWhileItIsFull) {
    BoundedQueue<int> queue(3);
    std::atomic<int> pushed{0};
    std::thread producer([&] {
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(queue.Push(i));
            ++pushed;
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return pushed >= 3; }));
    EXPECT_EQ(pushed, 3);  // the fourth waits for room
    EXPECT_EQ(queue.Pop(), 0);
    ASSERT_TRUE(WaitUntil([&] { return pushed >= 4; }));
    EXPECT_EQ(pushed, 4);
    for (int expected = 1; expected <= 4; ++expected) EXPECT_EQ(queue.Pop(), expected);
    producer.join();
    EXPECT_EQ(queue.TryPop(), std::nullopt);
}

// Close ends the items: what was queued is still taken, then Pop gives nothing, and Push
// refuses more. A consumer waiting for an item is woken by it.
TEST(BoundedQueue, CloseLetsTheConsumersTakeWhatIsLeft) {
    BoundedQueue<std::unique_ptr<int>> queue(4);
    EXPECT_TRUE(queue.Push(std::make_unique<int>(1)));
    EXPECT_TRUE(queue.Push(std::make_unique<int>(2)));
    queue.Close();
    EXPECT_FALSE(queue.Push(std::make_unique<int>(3)));
    EXPECT_EQ(*queue.Pop().value(), 1);
    EXPECT_EQ(*queue.Pop().value(), 2);
    EXPECT_EQ(queue.Pop(), std::nullopt);
    EXPECT_EQ(queue.Pop(), std::nullopt);

    BoundedQueue<int> empty(1);
    std::optional<int> taken = 7;
    std::thread consumer([&] { taken = empty.Pop(); });
    empty.Close();
    consumer.join();
    EXPECT_EQ(taken, std::nullopt);
}

// Cancel ends everything at once: a waiting producer and a waiting consumer return, and
// nothing queued is taken any more.
TEST(BoundedQueue, CancelReleasesEveryoneAndDropsTheRest) {
    BoundedQueue<int> full(1);
    EXPECT_TRUE(full.Push(1));
    std::atomic<bool> refused{false};
    std::thread producer([&] { refused = !full.Push(2); });
    BoundedQueue<int> empty(1);
    std::optional<int> taken = 7;
    std::thread consumer([&] { taken = empty.Pop(); });
    full.Cancel();
    empty.Cancel();
    producer.join();
    consumer.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(taken, std::nullopt);
    EXPECT_EQ(full.Pop(), std::nullopt);
    EXPECT_EQ(full.TryPop(), std::nullopt);
}

// Several producers and consumers: every item reaches exactly one consumer, also while a
// push wakes only one of them and those that take leave the waking of the next to themselves.
TEST(BoundedQueue, EveryItemReachesOneConsumer) {
    constexpr int kProducers = 3;
    constexpr int kConsumers = 4;
    constexpr int kItems = 20000;  // each producer's
    BoundedQueue<int> queue(8);
    std::vector<std::vector<int>> taken(kConsumers);
    std::vector<std::thread> threads;
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&, c] {
            while (std::optional<int> item = queue.Pop()) taken[c].push_back(*item);
        });
    }
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kItems; ++i) EXPECT_TRUE(queue.Push(p * kItems + i));
        });
    }
    for (std::thread& producer : producers) producer.join();
    queue.Close();
    for (std::thread& thread : threads) thread.join();
    std::vector<int> all;
    for (const std::vector<int>& items : taken) all.insert(all.end(), items.begin(), items.end());
    std::sort(all.begin(), all.end());
    std::vector<int> expected(kProducers * kItems);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(all, expected);
    // Each producer's items come out in the order it pushed them.
    for (const std::vector<int>& items : taken) {
        for (size_t i = 1; i < items.size(); ++i) {
            if (items[i] / kItems == items[i - 1] / kItems) EXPECT_LT(items[i - 1], items[i]);
        }
    }
}

// Buffers alive, to see which the pool keeps.
struct Counted {
    Counted() { ++alive; }
    ~Counted() { --alive; }
    static inline int alive = 0;
    int value = 0;
};

TEST(BufferPool, GivesBackWhatWasGivenBeforeMakingNewAndKeepsFew) {
    {
        BufferPool<Counted> pool(2);
        std::unique_ptr<Counted> a = pool.Take();
        a->value = 5;
        Counted* const kept = a.get();
        pool.Give(std::move(a));
        std::unique_ptr<Counted> again = pool.Take();
        EXPECT_EQ(again.get(), kept);
        EXPECT_EQ(again->value, 5);                    // the taker clears what it takes
        std::unique_ptr<Counted> other = pool.Take();  // none spare: a new one
        std::unique_ptr<Counted> third = pool.Take();
        EXPECT_EQ(Counted::alive, 3);
        pool.Give(std::move(again));
        pool.Give(std::move(other));
        pool.Give(std::move(third));  // beyond the two kept: gone
        pool.Give(nullptr);
        EXPECT_EQ(Counted::alive, 2);
    }
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace linkscribe
