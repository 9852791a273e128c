#include "calls/frame_table.h"

#include <algorithm>
#include <cstring>

#include "calls/frame_list.h"

namespace linkscribe {

namespace {
std::string_view CutTo(std::string_view text, std::size_t limit) {
    return text.substr(0, std::min(text.size(), limit));
}
}  // namespace

char* FrameTable::Reserve(std::size_t size, std::uint64_t& start) {
    start = 0;
    if (size == 0) return nullptr;  // a row without texts
    // What does not fit starts a new block, so the texts of a row never straddle two. The largest
    // row, 4 * 255 + 65,535 = 66,555 bytes, is well within the 1,048,576 of a block.
    if (blockUsed_ + size > kBlockBytes) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        blockUsed_ = 0;
    }
    // Counted across the blocks: byte 10 of the third is 2 * 1,048,576 + 10 = 2,097,162, which
    // Text splits again by division and remainder.
    start = (blocks_.size() - 1) * kBlockBytes + blockUsed_;
    char* at = blocks_.back().get() + blockUsed_;
    blockUsed_ += size;
    return at;
}

void FrameTable::Append(const FrameRecord& frame) {
    FrameDirectionText(frame, direction_);
    std::string_view texts[kTexts] = {
        CutTo(frame.timeText, UINT8_MAX), CutTo(direction_, UINT8_MAX),
        CutTo(frame.Field("tei"), UINT8_MAX), CutTo(frame.Field("call reference"), UINT8_MAX),
        CutTo(frame.summary->Text, UINT16_MAX)};
    Row row;
    row.headerOffset = frame.headerOffset;
    row.number = frame.number;
    row.card = static_cast<std::uint8_t>(frame.cardNumber);
    row.port = static_cast<std::uint8_t>(frame.portNumber);
    const auto known = std::find(directions_.begin(), directions_.end(), texts[1]);
    if (known != directions_.end()) {
        row.direction = static_cast<std::uint8_t>(known - directions_.begin() + 1);
    } else if (directions_.size() < UINT8_MAX) {
        directions_.emplace_back(texts[1]);
        row.direction = static_cast<std::uint8_t>(directions_.size());
    }
    if (row.direction != 0) texts[1] = {};
    std::size_t size = 0;
    for (int i = 0; i < kTexts; ++i) {
        if (i + 1 < kTexts) row.lengths[i] = static_cast<std::uint8_t>(texts[i].size());
        size += texts[i].size();
    }
    row.summaryLength = static_cast<std::uint16_t>(texts[kTexts - 1].size());
    char* at = Reserve(size, row.textStart);
    for (const std::string_view text : texts) {
        if (text.empty()) continue;
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    rows_.push_back(row);
}

std::string_view FrameTable::Text(std::size_t row, FrameColumn column) const {
    const Row& at = rows_[row];
    if (column == FrameColumn::kDirection && at.direction != 0)
        return directions_[at.direction - 1];
    const auto index = static_cast<int>(column);
    std::uint64_t start = at.textStart;
    for (int i = 0; i < index; ++i) start += at.lengths[i];
    const std::size_t length = index + 1 < kTexts ? at.lengths[index] : at.summaryLength;
    // Has to come before the block lookup: while no row has had a text, there is no block.
    if (length == 0) return {};
    return {blocks_[start / kBlockBytes].get() + start % kBlockBytes, length};
}

std::size_t FrameTable::RowAt(std::uint64_t offset) const {
    // With headers at 0, 100 and 250, offset 120 finds row 2 as the first one behind it, so the
    // answer is row 1.
    const auto behind = std::upper_bound(
        rows_.begin(), rows_.end(), offset,
        [](std::uint64_t value, const Row& row) { return value < row.headerOffset; });
    return behind == rows_.begin() ? rows_.size()
                                   : static_cast<std::size_t>(behind - rows_.begin()) - 1;
}

std::size_t FrameTable::RowOfNumber(std::int32_t number) const {
    // Numbered from 1 without gaps, as a list of kept frames mostly is: no search.
    if (number >= 1 && static_cast<std::size_t>(number) <= rows_.size() &&
        rows_[static_cast<std::size_t>(number) - 1].number == number)
        return static_cast<std::size_t>(number) - 1;
    const auto at =
        std::lower_bound(rows_.begin(), rows_.end(), number,
                         [](const Row& row, std::int32_t value) { return row.number < value; });
    return at != rows_.end() && at->number == number ? static_cast<std::size_t>(at - rows_.begin())
                                                     : rows_.size();
}

}  // namespace linkscribe
