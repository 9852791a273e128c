#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calls/text_packer.h"
#include "script/engine_state.h"

namespace linkscribe {

// The summary fields of a list's frames beyond the ones its table shows (TEI, call reference
// and the side): message, cause, numbers, charging and whatever else the scripts name, for the
// display filter and the call flow. A row takes four bytes and, when it has fields, their
// packed record in an arena: the names in the order the scripts set them as one layout, kept
// once, and each value as its pattern (kept once per name) and its numbers. A name or value
// longer than 254 bytes is cut there; beyond 255 names, fields are not kept.
class FrameFieldTable {
  public:
    // The next row's fields: rows come in the order of the table they go with.
    void Append(const FrameSummary& summary);

    std::size_t Size() const { return rows_.size(); }
    // The field's text in the row (in room, or in the table itself), empty when the row has
    // none of that name.
    std::string_view Field(std::size_t row, std::string_view name, std::string& room) const;
    // Every field of the row, in the order the scripts set them; each text is valid during its
    // visit.
    template <typename Visit>
    void ForEachField(std::size_t row, Visit visit) const;
    // Memory held, about.
    std::size_t BytesHeld() const;

    // The fields the table of frames shows already: not kept here.
    static bool InFrameTable(std::string_view name);

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
    static constexpr std::size_t kChunkRows = 4096;     // rows whose records share a 64-bit start
    static constexpr std::uint32_t kNone = UINT32_MAX;  // a row without fields
    static constexpr std::size_t kMostLayouts = 1 << 16;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using NameIds = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

    // The record of the row: its layout's number (0: the names follow, their count first),
    // then the packed values. Null for a row without fields.
    const unsigned char* Record(std::size_t row) const;
    // The names of the layout that at begins with; at moves to the values.
    std::string_view LayoutAt(const unsigned char*& at) const;
    int NameId(std::size_t position, std::string_view name);

    std::deque<std::uint32_t> rows_;          // the record's place from its chunk's start, or kNone
    std::vector<std::uint64_t> chunkStarts_;  // in the arena
    std::vector<std::string> names_;
    NameIds nameIds_;
    std::deque<TextPacker> values_;  // one per name
    std::string layouts_;            // the names of each layout, as bytes
    std::vector<std::uint32_t> layoutStarts_;
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> layoutIds_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t blockUsed_ = kBlockBytes;  // of the last block
    // The frame's, room kept from frame to frame.
    std::string layout_;
    std::string packed_;
    std::vector<std::pair<std::string, int>> recentNames_;  // by place: names seen there
};

template <typename Visit>
void FrameFieldTable::ForEachField(std::size_t row, Visit visit) const {
    const unsigned char* at = Record(row);
    if (at == nullptr) return;
    std::string room;
    for (const char name : LayoutAt(at)) {
        const auto id = static_cast<unsigned char>(name);
        visit(std::string_view(names_[id]), values_[id].Unpack(at, room));
    }
}

}  // namespace linkscribe
