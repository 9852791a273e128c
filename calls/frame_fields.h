#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/engine_state.h"

namespace linkscribe {

// The summary fields of a list's frames beyond the ones its table shows (TEI, call reference
// and the side): message, cause, numbers, charging and whatever else the scripts name, for the
// display filter and the call flow. A row without such fields takes four bytes; a value that
// repeats (a message name, a cause) is kept once per field name. A name or value longer than
// 254 bytes is cut there; beyond 255 names, and beyond 4 GB of values, fields are not kept.
class FrameFieldTable {
  public:
    // The next row's fields: rows come in the order of the table they go with.
    void Append(const FrameSummary& summary);

    std::size_t Size() const { return rows_.size(); }
    // The field's text in the row, empty when the row has none of that name.
    std::string_view Field(std::size_t row, std::string_view name) const;
    // Every field of the row, in the order the scripts set them.
    template <typename Visit>
    void ForEachField(std::size_t row, Visit visit) const;
    // Memory held, about.
    std::size_t BytesHeld() const;

    // The fields the table of frames shows already: not kept here.
    static bool InFrameTable(std::string_view name);

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
    static constexpr std::uint8_t kInterned = 255;  // a value's length byte: a dictionary index
    static constexpr std::uint32_t kNone = 0;       // a row without fields
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // The values kept once for one field name.
    struct Dictionary {
        std::vector<std::string> values;
        std::unordered_map<std::string, std::uint8_t, StringHash, std::equal_to<>> index;
    };
    struct NamedText {
        std::string_view name;
        std::string_view text;
    };
    // The record at start: its field count, then per field its name, and a length and the
    // bytes or kInterned and a dictionary index.
    const unsigned char* Record(std::size_t row) const;
    // Reads the field at at, and moves at behind it.
    NamedText ReadField(const unsigned char*& at) const;
    int NameId(std::string_view name);
    unsigned char* Reserve(std::size_t size, std::uint32_t& start);

    std::deque<std::uint32_t> rows_;  // the start of each row's record + 1, kNone for none
    std::vector<std::string> names_;
    std::vector<Dictionary> dictionaries_;  // one per name
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t blockUsed_ = kBlockBytes;  // of the last block
    std::vector<unsigned char> record_;    // the record being built, room kept
};

template <typename Visit>
void FrameFieldTable::ForEachField(std::size_t row, Visit visit) const {
    const unsigned char* at = Record(row);
    if (at == nullptr) return;
    const int count = *at++;
    for (int i = 0; i < count; ++i) {
        const NamedText field = ReadField(at);
        visit(field.name, field.text);
    }
}

}  // namespace linkscribe
