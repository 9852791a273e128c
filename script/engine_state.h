#pragma once

#include <array>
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
            if (fieldName == name) return text;
        }
        return {};
    }
    friend bool operator==(const FrameSummary&, const FrameSummary&) = default;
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
    FrameSummary Summary;
    ScriptFrameFacts Facts;
};

// How the line interpreter hands a matched script call to the runner.
class ScriptCallQueue {
  public:
    virtual ~ScriptCallQueue() = default;
    virtual void QueueScriptCall(int level, std::string_view name) = 0;
};

}  // namespace linkscribe
