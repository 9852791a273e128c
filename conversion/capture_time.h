#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/civil_time.h"
#include "conversion/trace_frame.h"

namespace linkscribe {

// The time of day a frame header's time text gives (its first HH:MM, with :SS and a
// fraction when there), in microseconds; nothing when the text holds no time.
std::optional<std::int64_t> TimeOfDayMicroseconds(std::string_view timeText);

// The day and month that a text begins with ("22.12 14:02:41", "22.12.26 ..."): two digits,
// '.', two digits, then anything but a digit; nothing when it holds no such date.
struct DayMonth {
    int day = 0;
    int month = 0;
};
std::optional<DayMonth> LeadingDayMonth(std::string_view text);
// The date of a Capidog or W@tchUSB frame line (its first five columns); none (0) when the
// line begins with no date.
LineDate FrameLineDate(std::string_view line);

// When the trace file was last modified, in seconds since 1970; now for what has no such
// time (standard input, a pipe that is gone).
std::int64_t TraceModificationTime(const std::string& path);

// The capture stamps a trace's frames get, as the trace means its times: local times (TZ, or
// UTC with --utc) on the trace's own date where the frame has one (the year that puts the
// first date nearest before the trace file's modification, later ones nearest the frame
// before), else on the day the file was modified, moving to the next day when the time of
// day jumps back by more than 12 hours. A frame without a time keeps the stamp before it; a
// frame read from a capture keeps its own.
class TraceClock {
  public:
    explicit TraceClock(std::int64_t traceModified);
    // The frame's own stamp, or the one its time text and line date give.
    CaptureStamp Stamp(const TraceFrame& frame);

  private:
    struct Day {
        std::int64_t year;
        int month;
        int day;
    };
    std::optional<CaptureStamp> OnDay(const Day& day, std::int64_t timeOfDay) const;
    std::optional<CaptureStamp> Dated(DayMonth date, std::int64_t timeOfDay);
    void Remember(const CaptureStamp& stamp, std::int64_t timeOfDay);

    std::int64_t modified_;
    Day modifiedDay_;
    std::optional<CaptureStamp> last_;
    std::optional<Day> day_;  // the day of the frame before
    std::optional<std::int64_t> lastTimeOfDay_;
};

// A capture stamp as the time text of a frame header, in local time:
// "dd.mm.yyyy HH:MM:SS.uuuuuu"; "not representable" for a moment beyond the calendar.
std::string CaptureTimeText(const CaptureStamp& stamp);

}  // namespace linkscribe
