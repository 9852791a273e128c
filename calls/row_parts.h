#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace linkscribe {

// How a pass over many rows of a list is spread over threads: parts of at least minRows, one a
// thread, at most threads of them (0: the machine's cores, at most 8).
struct RowThreads {
    unsigned threads = 0;
    std::size_t minRows = std::size_t{1} << 16;
};

inline unsigned ThreadsFor(std::size_t rows, RowThreads options) {
    unsigned threads = options.threads;
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const std::size_t parts = rows / std::max<std::size_t>(options.minRows, 1);
    return static_cast<unsigned>(std::clamp<std::size_t>(parts, 1, threads));
}

// Calls work(begin, end, part) for parts of [0, rows) on as many threads, the first part on the
// calling thread; a part whose thread cannot be started runs there too. Rethrows the first
// part's exception once all have ended.
template <typename Work>
void InParts(std::size_t rows, unsigned parts, Work work) {
    parts = std::max(parts, 1u);
    std::vector<std::exception_ptr> errors(parts);
    const auto run = [&](unsigned part) {
        try {
            work(rows * part / parts, rows * (part + 1) / parts, part);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned part = 1; part < parts; ++part) {
        try {
            threads.emplace_back(run, part);
        } catch (const std::system_error&) {
            run(part);
        }
    }
    run(0);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

// std::sort on several threads: halves split at their median, each sorted on a thread of its
// own. less must be a total order, so the result is the one std::sort gives.
template <typename Iterator, typename Less>
void ParallelSort(Iterator first, Iterator last, Less less, unsigned threads) {
    if (threads <= 1 || last - first < 2) {
        std::sort(first, last, less);
        return;
    }
    const Iterator middle = first + (last - first) / 2;
    std::nth_element(first, middle, last, less);
    const unsigned left = threads / 2;
    const auto sortLeft = [&] { ParallelSort(first, middle, less, left); };
    std::thread other;
    try {
        other = std::thread(sortLeft);
    } catch (const std::system_error&) {
        sortLeft();
    }
    ParallelSort(middle, last, less, threads - left);
    if (other.joinable()) other.join();
}

}  // namespace linkscribe
