#include "calls/frame_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

namespace linkscribe {

namespace {

// A row and the start of its sort key: two words compared as numbers, equal words decided by
// the rest of the text, then by the row.
struct Keyed {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t row = 0;
};

constexpr std::size_t kKeyBytes = 16;

std::uint64_t BigEndian(std::string_view text, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = from + i;
        word = word << 8 | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0u);
    }
    return word;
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

Keyed KeyOf(std::string_view text, std::uint32_t row, bool numbers) {
    Keyed keyed;
    keyed.row = row;
    if (numbers) {
        // An empty text first, then the numbers, then the other texts by their first bytes.
        std::uint64_t value = 0;
        if (text.empty()) {
            keyed.high = 0;
        } else if (AsNumber(text, value)) {
            keyed.high = 1;
            keyed.low = value;
        } else {
            keyed.high = 2;
            keyed.low = BigEndian(text, 0);
        }
        return keyed;
    }
    keyed.high = BigEndian(text, 0);
    keyed.low = BigEndian(text, 8);
    return keyed;
}

}  // namespace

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
    const auto column = static_cast<FrameColumn>(static_cast<int>(key) - 1);
    const bool numbers = key == FrameSortKey::kTei || key == FrameSortKey::kCallReference;
    std::vector<Keyed> keyed(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        keyed[i] = KeyOf(table.Text(rows[i], column), rows[i], numbers);
    }
    // What the words leave open: the whole texts (numbers: the texts that are no numbers).
    const auto rest = [&](const Keyed& a, const Keyed& b) {
        const std::string_view x = table.Text(a.row, column);
        const std::string_view y = table.Text(b.row, column);
        const std::size_t from = numbers ? 0 : kKeyBytes;
        if (x.size() <= from && y.size() <= from) return 0;
        return x.substr(std::min(from, x.size())).compare(y.substr(std::min(from, y.size())));
    };
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.high != b.high) return descending ? a.high > b.high : a.high < b.high;
        if (a.low != b.low) return descending ? a.low > b.low : a.low < b.low;
        if (!numbers || a.high == 2) {
            const int order = rest(a, b);
            if (order != 0) return descending ? order > 0 : order < 0;
        }
        return a.row < b.row;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
}

}  // namespace linkscribe
