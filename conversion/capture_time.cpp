/*
 * Turns the time and date written in a trace frame into a capture stamp, seconds since 1970 plus
 * microseconds, and a stamp back into text. The parsers pull a time of day and a day and month out
 * of free text; neither yields a year. TraceClock supplies what is missing from the frames before
 * and from the trace file's modification time, so Stamp has to be called once per frame, in file
 * order. Its state is the last stamp, the current day and the last time of day.
 */
#include "conversion/capture_time.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/native_path.h"

namespace linkscribe {

namespace {
constexpr std::int64_t kMicrosecondsPerSecond = 1000000;
constexpr std::int64_t kMicrosecondsPerDay = 86400 * kMicrosecondsPerSecond;
// A step back of the time of day by more than this goes on to the next day.
constexpr std::int64_t kLongestStepBack = kMicrosecondsPerDay / 2;
constexpr int kYearsToTry = 8;  // a 29 February comes back within eight years

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The caller must have checked that both characters exist and are digits.
int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}
}  // namespace

// Hours and minutes are not range-checked; the modulo at the end wraps the sum into one day, so
// 24:00 gives 0.
std::optional<std::int64_t> TimeOfDayMicroseconds(std::string_view text) {
    for (std::size_t i = 0; i + 5 <= text.size(); ++i) {
        if (!IsDigit(text[i]) || !IsDigit(text[i + 1]) || text[i + 2] != ':' ||
            !IsDigit(text[i + 3]) || !IsDigit(text[i + 4])) {
            continue;
        }
        std::int64_t seconds = TwoDigits(text, i) * 3600 + TwoDigits(text, i + 3) * 60;
        std::size_t end = i + 5;
        if (end + 3 <= text.size() && text[end] == ':' && IsDigit(text[end + 1]) &&
            IsDigit(text[end + 2])) {
            seconds += TwoDigits(text, end + 1);
            end += 3;
        }
        std::int64_t fraction = 0;
        if (end < text.size() && text[end] == '.') {
            std::int64_t scale = kMicrosecondsPerSecond;
            // Each digit is worth a tenth of the one before: ".5" adds 500000. The loop ends once
            // scale is 1, so digits after the sixth are dropped, not rounded.
            for (std::size_t j = end + 1; j < text.size() && IsDigit(text[j]) && scale > 1; ++j) {
                scale /= 10;
                fraction += (text[j] - '0') * scale;
            }
        }
        return (seconds * kMicrosecondsPerSecond + fraction) % kMicrosecondsPerDay;
    }
    return std::nullopt;
}

std::optional<DayMonth> LeadingDayMonth(std::string_view text) {
    if (text.size() < 5 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != '.' ||
        !IsDigit(text[3]) || !IsDigit(text[4]) || (text.size() > 5 && IsDigit(text[5]))) {
        return std::nullopt;
    }
    const DayMonth date{TwoDigits(text, 0), TwoDigits(text, 3)};
    // 31.02 still passes here, since the length of a month depends on the year; Dated checks that.
    if (date.day < 1 || date.day > 31 || date.month < 1 || date.month > 12) return std::nullopt;
    return date;
}

LineDate FrameLineDate(std::string_view line) {
    const std::optional<DayMonth> date = LeadingDayMonth(line);
    if (!date) return {};
    return {static_cast<std::uint8_t>(date->day), static_cast<std::uint8_t>(date->month)};
}

std::int64_t TraceModificationTime(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(NativePath(path), error);
    if (!error) {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::file_clock::to_sys(modified).time_since_epoch())
            .count();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TraceClock::TraceClock(std::int64_t traceModified) : modified_(traceModified) {
    const std::optional<CivilTime> local = LocalTime(traceModified);
    const CivilTime day = local.value_or(CivilTime{});
    modifiedDay_ = {day.year, day.month, day.day};
}

// Splits the time of day for LocalSeconds: 50561500000 becomes 14:02:41 and 500000 microseconds.
// Empty when LocalSeconds has no moment for that local time.
std::optional<CaptureStamp> TraceClock::OnDay(const Day& day, std::int64_t timeOfDay) const {
    const std::int64_t seconds = timeOfDay / kMicrosecondsPerSecond;
    const std::optional<std::int64_t> moment =
        LocalSeconds({day.year, day.month, day.day, static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)});
    if (!moment) return std::nullopt;
    return CaptureStamp{*moment, static_cast<std::int32_t>(timeOfDay % kMicrosecondsPerSecond)};
}

// Finds the year for a date that has none. On success day_ holds the chosen day; on failure it is
// unchanged, and Stamp goes on as if the frame had no date.
std::optional<CaptureStamp> TraceClock::Dated(DayMonth date, std::int64_t timeOfDay) {
    const auto valid = [&](std::int64_t year) { return date.day <= DaysInMonth(year, date.month); };
    std::optional<CaptureStamp> best;
    if (last_ && day_ && day_->month == date.month && day_->day == date.day) {
        // The day of the frame before: its year is the nearest.
        if (const std::optional<CaptureStamp> stamp = OnDay(*day_, timeOfDay)) return stamp;
    }
    if (last_ && day_) {
        // Nearest the frame before: a trace may run past New Year.
        std::int64_t bestDistance = 0;
        // The three years are computed before the loop starts, so setting day_ inside it does not
        // shift them. After a frame of 31.12.2026, the date 01.01 is tried in 2025, 2026 and 2027,
        // and 2027 is nearest.
        for (const std::int64_t year : {day_->year - 1, day_->year, day_->year + 1}) {
            if (!valid(year)) continue;
            const std::optional<CaptureStamp> stamp =
                OnDay({year, date.month, date.day}, timeOfDay);
            if (!stamp) continue;
            const std::int64_t distance = stamp->seconds > last_->seconds
                                              ? stamp->seconds - last_->seconds
                                              : last_->seconds - stamp->seconds;
            if (!best || distance < bestDistance) {
                best = stamp;
                bestDistance = distance;
                day_ = Day{year, date.month, date.day};
            }
        }
        if (best) return best;
    }
    // Nearest before the trace file's modification.
    for (std::int64_t year = modifiedDay_.year; year > modifiedDay_.year - kYearsToTry; --year) {
        if (!valid(year)) continue;
        const std::optional<CaptureStamp> stamp = OnDay({year, date.month, date.day}, timeOfDay);
        // With a file modified in January 2027, 22.12 would lie ahead of the modification in 2027,
        // so 2026 is taken.
        if (stamp && stamp->seconds <= modified_) {
            day_ = Day{year, date.month, date.day};
            return stamp;
        }
    }
    return std::nullopt;
}

void TraceClock::Remember(const CaptureStamp& stamp, std::int64_t timeOfDay) {
    last_ = stamp;
    lastTimeOfDay_ = timeOfDay;
}

CaptureStamp TraceClock::Stamp(const TraceFrame& frame) {
    if (frame.captureStamp) {
        const CaptureStamp stamp = *frame.captureStamp;
        if (const std::optional<CivilTime> local = LocalTime(stamp.seconds)) {
            day_ = Day{local->year, local->month, local->day};
            // The local time of day is kept too, so that a following frame without a stamp of its
            // own can be tested for a step past midnight.
            Remember(stamp, ((local->hour * 60 + local->minute) * 60 + local->second) *
                                    kMicrosecondsPerSecond +
                                stamp.microseconds);
        } else {
            // Without a local date, day_ and lastTimeOfDay_ keep their values from earlier frames,
            // which is why Dated tests last_ and day_ separately.
            last_ = stamp;
        }
        return stamp;
    }
    const std::optional<std::int64_t> timeOfDay = TimeOfDayMicroseconds(frame.timeText);
    if (!timeOfDay) {
        // A frame without a time of its own keeps the one before.
        if (last_) return *last_;
        // Midnight of the modification day stands in before any stamp is known. It is not
        // remembered, so it does not influence the next frame.
        return OnDay(modifiedDay_, 0).value_or(CaptureStamp{modified_, 0});
    }
    std::optional<DayMonth> date = LeadingDayMonth(frame.timeText);
    // A date in the time text takes precedence over the line's; day 0 means the line had none.
    if (!date && frame.lineDate.day != 0) date = DayMonth{frame.lineDate.day, frame.lineDate.month};
    if (date) {
        if (const std::optional<CaptureStamp> stamp = Dated(*date, *timeOfDay)) {
            Remember(*stamp, *timeOfDay);
            return *stamp;
        }
    }
    if (!day_) day_ = modifiedDay_;
    // From 23:59:58 to 00:00:01 is a step back of almost 24 hours and moves the day on; from
    // 10:00:05 to 10:00:03 is taken as frames out of order and stays on the same day.
    if (lastTimeOfDay_ && *lastTimeOfDay_ - *timeOfDay > kLongestStepBack) {
        // Past midnight: the day after, as the calendar counts it.
        const std::optional<std::int64_t> next =
            LocalSeconds({day_->year, day_->month, day_->day + 1, 12, 0, 0});
        if (const std::optional<CivilTime> local = next ? LocalTime(*next) : std::nullopt) {
            day_ = Day{local->year, local->month, local->day};
        }
    }
    // If the local time cannot be converted, the frame repeats the last stamp, or takes the
    // modification time when there is none.
    const CaptureStamp stamp =
        OnDay(*day_, *timeOfDay).value_or(last_.value_or(CaptureStamp{modified_, 0}));
    Remember(stamp, *timeOfDay);
    return stamp;
}

std::string CaptureTimeText(const CaptureStamp& stamp) {
    const std::optional<CivilTime> local = LocalTime(stamp.seconds);
    if (!local) return "not representable";
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04lld %02d:%02d:%02d.%06d", local->day,
                  local->month, static_cast<long long>(local->year), local->hour, local->minute,
                  local->second, static_cast<int>(stamp.microseconds));
    return text;
}

}  // namespace linkscribe
