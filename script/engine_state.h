#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace linkscribe {

inline constexpr int kScriptLevelCount = 20;
// Calls from this level are refused, so at most this many script files are open at once.
inline constexpr int kDeepestScriptLevel = 19;

// ElementEnd of a file inside no element: the element is the whole frame.
inline constexpr int kNoElement = std::numeric_limits<int>::max();

// One nesting level of script files within a frame. The flags and LastWidth are not reset
// when another file starts at the level: they belong to the level for the whole frame.
// The element bounds belong to the file running at the level: each file starts inside the
// element of its caller, and an element it opens ("initlength") ends with it.
struct ScriptLevel {
    bool InChoice = false;
    bool ChoiceTaken = false;
    int LastWidth = 0;
    int ElementEnd = kNoElement;    // first bit position behind the current element
    int ContainerEnd = kNoElement;  // the same for the caller's element, which holds it
    bool ElementCut = false;  // the frame or the container ended the element before its length
};

// Entries 1 to 20 (entry 0 is unused so that levels keep their numbers). Entry 20 is never
// filled; it ends the check for a queued call after each line of level 19.
using ScriptLevelTable = std::array<ScriptLevel, kScriptLevelCount + 1>;

// What the summary lines of a frame's scripts made of it: one text, and named fields.
struct FrameSummary {
    std::string Text;
    std::vector<std::pair<std::string, std::string>> Fields;  // in the order first set

    // The field's text, or an empty text when no line set it.
    std::string_view Field(std::string_view name) const {
        for (const auto& [fieldName, text] : Fields) {
            // The first characters tell most names apart before they are compared whole.
            if (fieldName.size() == name.size() && (name.empty() || fieldName[0] == name[0]) &&
                fieldName == name)
                return text;
        }
        return {};
    }
    friend bool operator==(const FrameSummary&, const FrameSummary&) = default;
};

// What the summary lines make of a frame while it is decoded: the text, where someone reads it,
// and the named fields, each found by the number its name got when the script was read
// (SummaryFieldId). They are built in place, in the summary the frame is read from; its
// storage serves frame after frame.
class SummaryBuilder {
  public:
    // A new frame: no text, no field set. Without keepText the text stays empty.
    void StartFrame(bool keepText) {
        if (++frame_ == 0) {
            for (Slot& slot : slots_) slot.frame = 0;
            frame_ = 1;
        }
        summary_.Text.clear();
        used_ = 0;
        keepText_ = keepText;
    }
    bool KeepsText() const { return keepText_; }
    std::string& Text() { return summary_.Text; }
    // The field's text, null while no line set it in this frame.
    const std::string* Find(std::uint32_t id) const {
        return id < slots_.size() && slots_[id].frame == frame_
                   ? &summary_.Fields[slots_[id].index].second
                   : nullptr;
    }
    // The field's text, first made empty under name when no line set it in this frame.
    std::string& Set(std::uint32_t id, std::string_view name) {
        if (id >= slots_.size()) slots_.resize(id + 1);
        Slot& slot = slots_[id];
        auto& fields = summary_.Fields;
        if (slot.frame != frame_) {
            slot.frame = frame_;
            slot.index = used_;
            // The entries the last frame left are written over, their storage reused.
            if (used_ == fields.size()) {
                fields.emplace_back();
                idAt_.resize(fields.size());
                idAt_[used_] = kNoId;
            }
            // Mostly the place holds the name already: the last frame set the same field there.
            if (idAt_[used_] != id) {
                fields[used_].first.assign(name);
                idAt_[used_] = id;
            }
            fields[used_].second.clear();
            ++used_;
        }
        return fields[slot.index].second;
    }
    // The frame is decoded: its summary holds the fields set, in the order first set.
    const FrameSummary& Finish() {
        summary_.Fields.resize(used_);
        return summary_;
    }
    // The summary of the frame Finish ended; Swap hands it over for another one's storage.
    const FrameSummary& Summary() const { return summary_; }
    void Swap(FrameSummary& other) {
        std::swap(summary_, other);
        used_ = summary_.Fields.size();
        idAt_.assign(used_, kNoId);
    }

  private:
    struct Slot {
        std::uint32_t index = 0;  // in the summary's fields
        std::uint32_t frame = 0;  // set in this frame when it is frame_
    };
    static constexpr std::uint32_t kNoId = std::numeric_limits<std::uint32_t>::max();
    FrameSummary summary_;
    std::vector<Slot> slots_;          // by the number of the field's name
    std::vector<std::uint32_t> idAt_;  // the number whose name each place of the fields holds
    size_t used_ = 0;                  // the summary's fields that this frame set
    std::uint32_t frame_ = 1;
    bool keepText_ = true;
};

// What the conversion knows of a frame beyond its octets, for "checkframe(".
struct ScriptFrameFacts {
    std::string_view Direction;  // the reader's direction word: "receive", "send" or empty
    bool Cut = false;            // the capture held fewer octets than the frame had
};

// The decoding state of one frame, shared by all levels.
struct EngineState {
    int BitPos = 1;
    int LastPrintedPos = 0;
    bool BlockActive = true;
    int SkipDepth = 0;
    bool LastMatched = true;
    bool HexOff = false;
    int FieldCount = 0;
    int ExpectedCount = 0;
    int LastValue = 0;
    std::string LastText;            // the value the last value line printed, as it was printed
    size_t LastTextValue = 0;        // how much of LastText is the value itself (no hexadecimal)
    bool LastFromValueLine = false;  // the last value came from a value line, not value(d,n)
    bool PastEndSeen = false;        // a line was read with every bit decoded
    bool PastEndClosed = false;      // ... and one that was no summary line
    std::string CurrentLine;         // one buffer for all levels, reused line after line
    // false: the decoded lines are only carried out, for what they leave in the state and the
    // summary (nothing reads the text); what they would print is not formatted.
    bool WriteText = true;
    SummaryBuilder Summary;
    ScriptFrameFacts Facts;
};

// How the line interpreter hands a matched script call to the runner.
class ScriptCallQueue {
  public:
    virtual ~ScriptCallQueue() = default;
    virtual void QueueScriptCall(int level, std::string_view name) = 0;
};

}  // namespace linkscribe
