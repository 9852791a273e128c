/*
 * Packs the summary fields of each row into large byte blocks and reads them back by row and name.
 * A record is a count byte, then for each field a name id, a length or the kInterned mark, and the
 * text itself or a one-byte index into that name's dictionary. Append writes this layout and
 * ReadField decodes it, so the two must change together.
 */
#include "calls/frame_fields.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace linkscribe {

namespace {
// The length shares its byte with the kInterned mark, so no length may equal that mark; longer
// texts are cut.
constexpr std::size_t kLongestText = 254;

std::string_view Cut(std::string_view text) {
    return text.substr(0, std::min(text.size(), kLongestText));
}
}  // namespace

bool FrameFieldTable::InFrameTable(std::string_view name) {
    // TEI and call reference are columns; the side is part of the direction column.
    return name == "tei" || name == "call reference" || name == "frame" || name == "command" ||
           name == "response";
}

// The id is the position in both names_ and dictionaries_, so the two must grow together. Ids have
// to fit a byte; once 255 names are known a new one gets -1, and Append leaves its field out.
int FrameFieldTable::NameId(std::string_view name) {
    const auto known = std::find(names_.begin(), names_.end(), name);
    if (known != names_.end()) return static_cast<int>(known - names_.begin());
    if (names_.size() >= 255) return -1;
    names_.emplace_back(name);
    dictionaries_.emplace_back();
    return static_cast<int>(names_.size() - 1);
}

unsigned char* FrameFieldTable::Reserve(std::size_t size, std::uint32_t& start) {
    // A record never spans two blocks; the rest of the old block stays unused. The largest record
    // is 1 + 255 * 256 = 65281 bytes, and size must not exceed kBlockBytes.
    if (blockUsed_ + size > kBlockBytes) {
        blocks_.push_back(std::make_unique<unsigned char[]>(kBlockBytes));
        blockUsed_ = 0;
    }
    const std::uint64_t at = (blocks_.size() - 1) * kBlockBytes + blockUsed_;
    if (at + 1 > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    // One is added so that a start is never 0; Record takes it off again.
    start = static_cast<std::uint32_t>(at + 1);
    unsigned char* out = blocks_.back().get() + blockUsed_;
    blockUsed_ += size;
    return out;
}

void FrameFieldTable::Append(const FrameSummary& summary) {
    // Byte 0 is room for the count, known only after the loop.
    record_.assign(1, 0);
    int count = 0;
    for (const auto& [fullName, fullText] : summary.Fields) {
        if (InFrameTable(fullName) || count == 255) continue;
        const int name = NameId(Cut(fullName));
        if (name < 0) continue;
        const std::string_view text = Cut(fullText);
        record_.push_back(static_cast<unsigned char>(name));
        Dictionary& dictionary = dictionaries_[static_cast<std::size_t>(name)];
        // A full dictionary belongs to a field whose values seldom repeat (a number): no more
        // looking up.
        auto kept = dictionary.index.end();
        if (dictionary.values.size() < 256) {
            kept = dictionary.index.find(text);
            if (kept == dictionary.index.end()) {
                // The 256th value gets index 255, the last that fits a byte. Once the dictionary
                // is full even its known values are written out, but its entries must stay, as
                // earlier rows point to them.
                const auto index = static_cast<std::uint8_t>(dictionary.values.size());
                kept = dictionary.index.emplace(std::string(text), index).first;
                dictionary.values.emplace_back(text);
            }
        }
        if (kept != dictionary.index.end()) {
            record_.push_back(kInterned);
            record_.push_back(kept->second);
        } else {
            record_.push_back(static_cast<unsigned char>(text.size()));
            record_.insert(record_.end(), text.begin(), text.end());
        }
        ++count;
    }
    std::uint32_t start = kNone;
    if (count > 0) {
        record_[0] = static_cast<unsigned char>(count);
        if (unsigned char* out = Reserve(record_.size(), start)) {
            std::memcpy(out, record_.data(), record_.size());
        }
    }
    // Every call adds a row, even with no fields or no room left, so that row numbers keep in step
    // with the calls.
    rows_.push_back(start);
}

const unsigned char* FrameFieldTable::Record(std::size_t row) const {
    if (row >= rows_.size() || rows_[row] == kNone) return nullptr;
    const std::size_t at = rows_[row] - 1;
    return blocks_[at / kBlockBytes].get() + at % kBlockBytes;
}

// Moves at past the field it read, so calls must follow the record's order and stop after its
// count.
FrameFieldTable::NamedText FrameFieldTable::ReadField(const unsigned char*& at) const {
    const std::size_t name = *at++;
    const unsigned char length = *at++;
    NamedText field{names_[name], {}};
    if (length == kInterned) {
        field.text = dictionaries_[name].values[*at++];
    } else {
        field.text = {reinterpret_cast<const char*>(at), length};
        at += length;
    }
    return field;
}

std::string_view FrameFieldTable::Field(std::size_t row, std::string_view name) const {
    std::string_view found;
    bool done = false;
    ForEachField(row, [&](std::string_view fieldName, std::string_view text) {
        // The first field of that name wins, even if its text is empty, hence the flag. An absent
        // field also gives an empty text.
        if (done || fieldName != name) return;
        found = text;
        done = true;
    });
    return found;
}

std::size_t FrameFieldTable::BytesHeld() const {
    std::size_t bytes = rows_.size() * sizeof(std::uint32_t) + blocks_.size() * kBlockBytes;
    for (const Dictionary& dictionary : dictionaries_) {
        // Each value is held twice, as a key of the index and in values: 10 characters count as 2
        // * (10 + 32) = 84 bytes.
        for (const std::string& value : dictionary.values) bytes += 2 * (value.size() + 32);
    }
    return bytes;
}

}  // namespace linkscribe
