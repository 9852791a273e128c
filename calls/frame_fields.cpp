#include "calls/frame_fields.h"

#include <algorithm>
#include <cstring>

namespace linkscribe {

namespace {
constexpr std::size_t kLongestText = 254;
constexpr std::size_t kMostNames = 255;

std::string_view Cut(std::string_view text) {
    return text.substr(0, std::min(text.size(), kLongestText));
}
}  // namespace

bool FrameFieldTable::InFrameTable(std::string_view name) {
    // TEI and call reference are columns; the side is part of the direction column.
    return name == "tei" || name == "call reference" || name == "frame" || name == "command" ||
           name == "response";
}

int FrameFieldTable::NameId(std::size_t position, std::string_view name) {
    // Frames mostly name their fields in the same order as one of the frames before.
    if (position < recentNames_.size() && recentNames_[position].first == name) {
        return recentNames_[position].second;
    }
    int id = -1;
    if (const auto known = nameIds_.find(name); known != nameIds_.end()) {
        id = known->second;
    } else if (names_.size() < kMostNames) {
        id = static_cast<int>(names_.size());
        names_.emplace_back(name);
        nameIds_.emplace(name, id);
        values_.emplace_back();
    }
    if (position >= recentNames_.size()) recentNames_.resize(position + 1);
    recentNames_[position] = {std::string(name), id};
    return id;
}

void FrameFieldTable::Append(const FrameSummary& summary) {
    if (rows_.size() % kChunkRows == 0) {
        chunkStarts_.push_back(blocks_.empty() ? 0
                                               : (blocks_.size() - 1) * kBlockBytes + blockUsed_);
    }
    layout_.clear();
    packed_.clear();
    for (const auto& [fullName, fullText] : summary.Fields) {
        if (InFrameTable(fullName) || layout_.size() == kMostNames) continue;
        const int name = NameId(layout_.size(), Cut(fullName));
        if (name < 0) continue;
        layout_.push_back(static_cast<char>(name));
        values_[static_cast<std::size_t>(name)].Pack(Cut(fullText), packed_);
    }
    if (layout_.empty()) {
        rows_.push_back(kNone);
        return;
    }
    std::string head;
    auto known = layoutIds_.find(layout_);
    if (known == layoutIds_.end() && layoutIds_.size() < kMostLayouts) {
        known = layoutIds_.emplace(layout_, static_cast<std::uint32_t>(layoutStarts_.size())).first;
        layoutStarts_.push_back(static_cast<std::uint32_t>(layouts_.size()));
        layouts_.push_back(static_cast<char>(layout_.size()));
        layouts_.append(layout_);
    }
    if (known != layoutIds_.end()) {
        PutVarint(head, std::uint64_t{known->second} + 1);
    } else {
        head.push_back(0);
        head.push_back(static_cast<char>(layout_.size()));
        head.append(layout_);
    }
    const std::size_t size = head.size() + packed_.size();
    if (blockUsed_ + size > kBlockBytes) {
        blocks_.push_back(std::make_unique<unsigned char[]>(kBlockBytes));
        blockUsed_ = 0;
    }
    const std::uint64_t at = (blocks_.size() - 1) * kBlockBytes + blockUsed_;
    unsigned char* out = blocks_.back().get() + blockUsed_;
    std::memcpy(out, head.data(), head.size());
    std::memcpy(out + head.size(), packed_.data(), packed_.size());
    blockUsed_ += size;
    rows_.push_back(static_cast<std::uint32_t>(at - chunkStarts_.back()));
}

const unsigned char* FrameFieldTable::Record(std::size_t row) const {
    if (row >= rows_.size() || rows_[row] == kNone) return nullptr;
    const std::uint64_t at = chunkStarts_[row / kChunkRows] + rows_[row];
    return blocks_[at / kBlockBytes].get() + at % kBlockBytes;
}

std::string_view FrameFieldTable::LayoutAt(const unsigned char*& at) const {
    const std::uint64_t head = GetVarint(at);
    const char* names = nullptr;
    std::size_t count = 0;
    if (head == 0) {
        count = *at++;
        names = reinterpret_cast<const char*>(at);
        at += count;
    } else {
        names = layouts_.data() + layoutStarts_[static_cast<std::size_t>(head - 1)];
        count = static_cast<unsigned char>(*names++);
    }
    return {names, count};
}

std::string_view FrameFieldTable::Field(std::size_t row, std::string_view name,
                                        std::string& room) const {
    const auto wanted = nameIds_.find(name);
    if (wanted == nameIds_.end()) return {};
    const unsigned char* at = Record(row);
    if (at == nullptr) return {};
    for (const char each : LayoutAt(at)) {
        const auto id = static_cast<unsigned char>(each);
        if (id == wanted->second) return values_[id].Unpack(at, room);
        values_[id].Skip(at);
    }
    return {};
}

std::size_t FrameFieldTable::BytesHeld() const {
    std::size_t bytes =
        rows_.size() * sizeof(std::uint32_t) + chunkStarts_.capacity() * sizeof(std::uint64_t) +
        blocks_.size() * kBlockBytes + layouts_.capacity() * 2 + layoutIds_.size() * 64;
    for (const TextPacker& values : values_) bytes += values.BytesHeld();
    return bytes;
}

}  // namespace linkscribe
