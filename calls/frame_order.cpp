#include "calls/frame_order.h"

#include <algorithm>
#include <numeric>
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

// Texts by their bytes, eight at a time: a run of rows alike so far is sorted by its next eight
// bytes, and so on while rows are alike (no recursion: a long common start is a long loop).
void SortTexts(const FrameTable& table, FrameColumn column, Iterator first, Iterator last,
               bool descending) {
    const auto before = [descending](const Keyed& a, const Keyed& b) {
        if (a.word != b.word) return descending ? a.word > b.word : a.word < b.word;
        if (a.left != b.left) return descending ? a.left > b.left : a.left < b.left;
        return a.row < b.row;
    };
    for (Iterator at = first; at != last; ++at) Fill(*at, table.Text(at->row, column), 0);
    std::vector<std::pair<std::pair<Iterator, Iterator>, std::size_t>> runs{{{first, last}, 0}};
    while (!runs.empty()) {
        const auto [range, offset] = runs.back();
        runs.pop_back();
        std::sort(range.first, range.second, before);
        for (Iterator run = range.first; run != range.second;) {
            Iterator end = run + 1;
            while (end != range.second && end->word == run->word && end->left == run->left) ++end;
            if (end - run > 1 && run->left == kMore) {
                for (Iterator at = run; at != end; ++at) {
                    Fill(*at, table.Text(at->row, column), offset + 8);
                }
                runs.push_back({{run, end}, offset + 8});
            }
            run = end;
        }
    }
}

// An empty text first, then the numbers by their values, then the other texts.
void SortNumbers(const FrameTable& table, FrameColumn column, Iterator first, Iterator last,
                 bool descending) {
    for (Iterator at = first; at != last; ++at) {
        const std::string_view text = table.Text(at->row, column);
        at->word = 0;
        at->left = text.empty() ? 0 : AsNumber(text, at->word) ? 1 : 2;
    }
    std::sort(first, last, [descending](const Keyed& a, const Keyed& b) {
        if (a.left != b.left) return descending ? a.left > b.left : a.left < b.left;
        if (a.word != b.word) return descending ? a.word > b.word : a.word < b.word;
        return a.row < b.row;
    });
    const auto texts = std::find_if(first, last, [](const Keyed& k) { return k.left == 2; });
    const auto textsEnd = std::find_if(texts, last, [](const Keyed& k) { return k.left != 2; });
    SortTexts(table, column, texts, textsEnd, descending);
}

// Card and port as one number.
void SortInterfaces(const FrameTable& table, Iterator first, Iterator last, bool descending) {
    for (Iterator at = first; at != last; ++at) {
        const InterfaceId interface = table.Interface(at->row);
        at->word = std::uint64_t{interface.card} << 8 | interface.port;
    }
    std::sort(first, last, [descending](const Keyed& a, const Keyed& b) {
        if (a.word != b.word) return descending ? a.word > b.word : a.word < b.word;
        return a.row < b.row;
    });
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
                                           FrameSortKey key, bool descending) {
    std::vector<std::uint32_t> order(std::min(rows, table.Size()));
    std::iota(order.begin(), order.end(), 0u);
    if (key == FrameSortKey::kNumber) {
        // Rows are in the order of their numbers already.
        if (descending) std::reverse(order.begin(), order.end());
        return order;
    }
    SortFrameRows(table, order, key, descending);
    return order;
}

void SortFrameRows(const FrameTable& table, std::vector<std::uint32_t>& rows, FrameSortKey key,
                   bool descending) {
    if (key == FrameSortKey::kNumber) {
        std::sort(rows.begin(), rows.end());
        if (descending) std::reverse(rows.begin(), rows.end());
        return;
    }
    const FrameColumn column = TextColumn(key);
    std::vector<Keyed> keyed(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) keyed[i].row = rows[i];
    if (key == FrameSortKey::kInterface) {
        SortInterfaces(table, keyed.begin(), keyed.end(), descending);
    } else if (key == FrameSortKey::kTei || key == FrameSortKey::kCallReference) {
        SortNumbers(table, column, keyed.begin(), keyed.end(), descending);
    } else {
        SortTexts(table, column, keyed.begin(), keyed.end(), descending);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
}

}  // namespace linkscribe
