#include "calls/frame_order.h"

#include "calls/row_parts.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

namespace linkscribe {

namespace {

// A row and eight bytes of its text from some offset on, as a number; how many bytes of the
// text are left from that offset (9 for more than the word holds), then the row decide ties.
struct Keyed {
    std::uint64_t word = 0;
    std::uint32_t row = 0;
    std::uint8_t left = 0;
};

constexpr std::uint8_t kMore = 9;

void Fill(Keyed& keyed, std::string_view text, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = from + i;
        word = word << 8 | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0u);
    }
    keyed.word = word;
    keyed.left = static_cast<std::uint8_t>(
        std::min<std::size_t>(text.size() > from ? text.size() - from : 0, kMore));
}

// Digits only, and few enough for a word.
bool AsNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

using Iterator = std::vector<Keyed>::iterator;

// The keys of [first, last) from the texts' bytes at offset, on threads.
void FillKeys(const FrameTable& table, FrameColumn column, Iterator first, Iterator last,
              std::size_t offset, unsigned threads) {
    InParts(static_cast<std::size_t>(last - first), threads,
            [&](std::size_t begin, std::size_t end, unsigned) {
                std::string room;
                for (Iterator at = first + static_cast<std::ptrdiff_t>(begin);
                     at != first + static_cast<std::ptrdiff_t>(end); ++at) {
                    Fill(*at, table.TextStart(at->row, column, room, offset + kMore), offset);
                }
            });
}

// By the word, then the bytes left, then the row: a total order.
struct TextBefore {
    bool descending = false;
    bool operator()(const Keyed& a, const Keyed& b) const {
        if (a.word != b.word) return descending ? a.word > b.word : a.word < b.word;
        if (a.left != b.left) return descending ? a.left > b.left : a.left < b.left;
        return a.row < b.row;
    }
};

// Texts by their bytes, eight at a time: a run of rows alike so far is sorted by its next eight
// bytes, and so on while rows are alike.
class TextSort {
  public:
    TextSort(const FrameTable& table, FrameColumn column, bool descending)
        : table_(table), column_(column), descending_(descending) {}

    // Sorts [first, last), whose keys are those at offset, on threads: the whole range at once,
    // then its runs, the largest on all threads, the others each on one.
    void Sort(Iterator first, Iterator last, std::size_t offset, unsigned threads) const {
        if (threads <= 1) return SortOnOneThread(first, last, offset);
        ParallelSort(first, last, Before(), threads);
        std::vector<std::pair<Iterator, Iterator>> small;
        const auto large = (last - first) / threads;
        for (Iterator run = first; run != last;) {
            const Iterator end = RunEnd(run, last);
            if (end - run > 1 && run->left == kMore) {
                if (end - run > large) {
                    FillKeys(table_, column_, run, end, offset + 8, threads);
                    Sort(run, end, offset + 8, threads);
                } else {
                    small.emplace_back(run, end);
                }
            }
            run = end;
        }
        // Runs in turn to whichever thread is free, so a few long ones do not hold up the rest.
        std::atomic<std::size_t> next{0};
        const auto workers = static_cast<unsigned>(std::min<std::size_t>(threads, small.size()));
        InParts(small.size(), workers, [&](std::size_t, std::size_t, unsigned) {
            std::string room;
            for (std::size_t i = next++; i < small.size(); i = next++) {
                const auto [run, end] = small[i];
                if (end - run <= kWholeTexts) {
                    SortWhole(run, end);
                    continue;
                }
                for (Iterator at = run; at != end; ++at)
                    Fill(*at, Text(at->row, offset + 8, room), offset + 8);
                SortOnOneThread(run, end, offset + 8);
            }
        });
    }

  private:
    // Runs up to this many rows have their texts read once, whole, and compared as they are,
    // instead of eight bytes at a time, each step reading the text again.
    static constexpr std::ptrdiff_t kWholeTexts = 4096;

    TextBefore Before() const { return {descending_}; }
    void SortWhole(Iterator first, Iterator last) const {
        std::string bytes;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> texts;  // where in bytes, how long
        texts.reserve(static_cast<std::size_t>(last - first));
        std::string room;
        for (Iterator at = first; at != last; ++at) {
            const std::string_view text = table_.Text(at->row, column_, room);
            texts.emplace_back(static_cast<std::uint32_t>(bytes.size()),
                               static_cast<std::uint32_t>(text.size()));
            bytes.append(text);
        }
        std::vector<Keyed> rows(first, last);
        std::vector<std::uint32_t> order(rows.size());
        std::iota(order.begin(), order.end(), 0u);
        const auto textOf = [&](std::uint32_t i) {
            return std::string_view(bytes).substr(texts[i].first, texts[i].second);
        };
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int order = textOf(a).compare(textOf(b));
            if (order != 0) return descending_ ? order > 0 : order < 0;
            return rows[a].row < rows[b].row;
        });
        for (std::size_t i = 0; i < order.size(); ++i)
            first[static_cast<std::ptrdiff_t>(i)] = rows[order[i]];
    }
    static Iterator RunEnd(Iterator run, Iterator last) {
        Iterator end = run + 1;
        while (end != last && end->word == run->word && end->left == run->left) ++end;
        return end;
    }
    // Eight bytes from offset on, and whether there are more.
    std::string_view Text(std::uint32_t row, std::size_t offset, std::string& room) const {
        return table_.TextStart(row, column_, room, offset + kMore);
    }
    // No recursion: a long common start is a long loop.
    void SortOnOneThread(Iterator first, Iterator last, std::size_t offset) const {
        std::string room;
        std::vector<std::pair<std::pair<Iterator, Iterator>, std::size_t>> runs{
            {{first, last}, offset}};
        while (!runs.empty()) {
            const auto [range, at] = runs.back();
            runs.pop_back();
            std::sort(range.first, range.second, Before());
            for (Iterator run = range.first; run != range.second;) {
                const Iterator end = RunEnd(run, range.second);
                if (end - run > 1 && run->left == kMore && end - run <= kWholeTexts) {
                    SortWhole(run, end);
                } else if (end - run > 1 && run->left == kMore) {
                    for (Iterator each = run; each != end; ++each) {
                        Fill(*each, Text(each->row, at + 8, room), at + 8);
                    }
                    runs.push_back({{run, end}, at + 8});
                }
                run = end;
            }
        }
    }

    const FrameTable& table_;
    FrameColumn column_;
    bool descending_;
};

void SortTexts(const FrameTable& table, FrameColumn column, Iterator first, Iterator last,
               bool descending, unsigned threads) {
    FillKeys(table, column, first, last, 0, threads);
    TextSort(table, column, descending).Sort(first, last, 0, threads);
}

// An empty text first, then the numbers by their values, then the other texts.
void SortNumbers(const FrameTable& table, FrameColumn column, Iterator first, Iterator last,
                 bool descending, unsigned threads) {
    InParts(static_cast<std::size_t>(last - first), threads,
            [&](std::size_t begin, std::size_t end, unsigned) {
                std::string room;
                for (Iterator at = first + static_cast<std::ptrdiff_t>(begin);
                     at != first + static_cast<std::ptrdiff_t>(end); ++at) {
                    const std::string_view text = table.Text(at->row, column, room);
                    at->word = 0;
                    at->left = text.empty() ? 0 : AsNumber(text, at->word) ? 1 : 2;
                }
            });
    ParallelSort(
        first, last,
        [descending](const Keyed& a, const Keyed& b) {
            if (a.left != b.left) return descending ? a.left > b.left : a.left < b.left;
            if (a.word != b.word) return descending ? a.word > b.word : a.word < b.word;
            return a.row < b.row;
        },
        threads);
    const auto texts = std::find_if(first, last, [](const Keyed& k) { return k.left == 2; });
    const auto textsEnd = std::find_if(texts, last, [](const Keyed& k) { return k.left != 2; });
    SortTexts(table, column, texts, textsEnd, descending,
              ThreadsFor(static_cast<std::size_t>(textsEnd - texts), {threads, 1}));
}

// Card and port as one number.
void SortInterfaces(const FrameTable& table, Iterator first, Iterator last, bool descending,
                    unsigned threads) {
    for (Iterator at = first; at != last; ++at) {
        const InterfaceId interface = table.Interface(at->row);
        at->word = std::uint64_t{interface.card} << 8 | interface.port;
    }
    ParallelSort(
        first, last,
        [descending](const Keyed& a, const Keyed& b) {
            if (a.word != b.word) return descending ? a.word > b.word : a.word < b.word;
            return a.row < b.row;
        },
        threads);
}

}  // namespace

FrameColumn TextColumn(FrameSortKey key) {
    switch (key) {
        case FrameSortKey::kTime:
            return FrameColumn::kTime;
        case FrameSortKey::kDirection:
            return FrameColumn::kDirection;
        case FrameSortKey::kTei:
            return FrameColumn::kTei;
        case FrameSortKey::kCallReference:
            return FrameColumn::kCallReference;
        default:
            return FrameColumn::kSummary;
    }
}

std::vector<std::uint32_t> SortedFrameRows(const FrameTable& table, std::size_t rows,
                                           FrameSortKey key, bool descending, RowThreads threads) {
    std::vector<std::uint32_t> order(std::min(rows, table.Size()));
    std::iota(order.begin(), order.end(), 0u);
    if (key == FrameSortKey::kNumber) {
        // Rows are in the order of their numbers already.
        if (descending) std::reverse(order.begin(), order.end());
        return order;
    }
    SortFrameRows(table, order, key, descending, threads);
    return order;
}

void SortFrameRows(const FrameTable& table, std::vector<std::uint32_t>& rows, FrameSortKey key,
                   bool descending, RowThreads threads) {
    if (key == FrameSortKey::kNumber) {
        std::sort(rows.begin(), rows.end());
        if (descending) std::reverse(rows.begin(), rows.end());
        return;
    }
    const FrameColumn column = TextColumn(key);
    const unsigned parts = ThreadsFor(rows.size(), threads);
    std::vector<Keyed> keyed(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) keyed[i].row = rows[i];
    if (key == FrameSortKey::kInterface) {
        SortInterfaces(table, keyed.begin(), keyed.end(), descending, parts);
    } else if (key == FrameSortKey::kTei || key == FrameSortKey::kCallReference) {
        SortNumbers(table, column, keyed.begin(), keyed.end(), descending, parts);
    } else {
        SortTexts(table, column, keyed.begin(), keyed.end(), descending, parts);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
}

}  // namespace linkscribe
