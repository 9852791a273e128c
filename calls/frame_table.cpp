#include "calls/frame_table.h"

#include <algorithm>
#include <cstring>

#include "calls/frame_list.h"

namespace linkscribe {

namespace {
std::string_view CutTo(std::string_view text, std::size_t limit) {
    return text.substr(0, std::min(text.size(), limit));
}

// Where each column's text is among a row's: the summary, read most, first.
constexpr int kKeptAt[] = {
    4,  // time
    3,  // direction
    1,  // TEI
    2,  // call reference
    0,  // summary
};
}  // namespace

void FrameTable::Append(const FrameRecord& frame) {
    FrameDirectionText(frame, direction_);
    const std::string_view texts[kTexts] = {
        CutTo(frame.summary->Text, UINT16_MAX), CutTo(frame.Field("tei"), UINT8_MAX),
        CutTo(frame.Field("call reference"), UINT8_MAX), CutTo(direction_, UINT8_MAX),
        CutTo(frame.timeText, UINT8_MAX)};
    packed_.clear();
    for (int i = 0; i < kTexts; ++i) packers_[i].Pack(texts[i], packed_);
    // The texts of a row stay within one block, which never moves.
    if (blockUsed_ + packed_.size() > kBlockBytes) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        blockUsed_ = 0;
    }
    const std::uint64_t at = (blocks_.size() - 1) * kBlockBytes + blockUsed_;
    std::memcpy(blocks_.back().get() + blockUsed_, packed_.data(), packed_.size());
    blockUsed_ += packed_.size();
    if (size_ % kChunkRows == 0) chunks_.push_back({at, std::make_unique<Row[]>(kChunkRows)});
    Row& row = chunks_.back().rows[size_ % kChunkRows];
    row.offsetLow = static_cast<std::uint32_t>(frame.headerOffset);
    row.offsetHigh = static_cast<std::uint16_t>(frame.headerOffset >> 32);
    row.textsAt = static_cast<std::uint32_t>(at - chunks_.back().textsStart);
    row.number = frame.number;
    row.card = static_cast<std::uint8_t>(frame.cardNumber);
    row.port = static_cast<std::uint8_t>(frame.portNumber);
    ++size_;
}

const unsigned char* FrameTable::TextsAt(std::size_t row, FrameColumn column) const {
    const Chunk& chunk = chunks_[row / kChunkRows];
    const std::uint64_t at = chunk.textsStart + chunk.rows[row % kChunkRows].textsAt;
    const auto* texts =
        reinterpret_cast<const unsigned char*>(blocks_[at / kBlockBytes].get() + at % kBlockBytes);
    const int kept = kKeptAt[static_cast<int>(column)];
    for (int i = 0; i < kept; ++i) packers_[i].Skip(texts);
    return texts;
}

std::string_view FrameTable::Text(std::size_t row, FrameColumn column, std::string& room) const {
    const unsigned char* at = TextsAt(row, column);
    return packers_[kKeptAt[static_cast<int>(column)]].Unpack(at, room);
}

std::string_view FrameTable::TextStart(std::size_t row, FrameColumn column, std::string& room,
                                       std::size_t atLeast) const {
    const unsigned char* at = TextsAt(row, column);
    return packers_[kKeptAt[static_cast<int>(column)]].Unpack(at, room, atLeast);
}

namespace {
// The first row in [0, size) for which behind(row) holds, size when none: behind is false,
// then true.
template <typename Behind>
std::size_t FirstRow(std::size_t size, Behind behind) {
    std::size_t low = 0;
    std::size_t high = size;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (behind(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}
}  // namespace

std::size_t FrameTable::RowAt(std::uint64_t offset) const {
    const std::size_t behind =
        FirstRow(size_, [&](std::size_t row) { return offset < OffsetOf(RowOf(row)); });
    return behind == 0 ? size_ : behind - 1;
}

std::size_t FrameTable::RowOfNumber(std::int32_t number) const {
    // Numbered from 1 without gaps, as a list of kept frames mostly is: no search.
    if (number >= 1 && static_cast<std::size_t>(number) <= size_ &&
        Number(static_cast<std::size_t>(number) - 1) == number)
        return static_cast<std::size_t>(number) - 1;
    const std::size_t at = FirstRow(size_, [&](std::size_t row) { return Number(row) >= number; });
    return at < size_ && Number(at) == number ? at : size_;
}

std::size_t FrameTable::BytesHeld() const {
    std::size_t bytes =
        chunks_.size() * (kChunkRows * sizeof(Row) + sizeof(Chunk)) + blocks_.size() * kBlockBytes;
    for (const TextPacker& packer : packers_) bytes += packer.BytesHeld();
    return bytes;
}

}  // namespace linkscribe
