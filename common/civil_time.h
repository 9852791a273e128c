#pragma once

#include <cstdint>
#include <optional>

namespace linkscribe {

// A date and time of day on the calendar, without a zone.
struct CivilTime {
    std::int64_t year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const CivilTime&) const = default;
};

// The local time (the zone TZ names, else the system's) of a moment in seconds since 1970;
// nothing where the platform cannot say it (a year beyond its range).
std::optional<CivilTime> LocalTime(std::int64_t seconds);
// The moment, in seconds since 1970, of a local time; fields beyond their range carry over
// (the 32nd of December is the 1st of January). A time that the clock change skips or shows
// twice gives one of the moments next to it. Nothing where the platform cannot say.
std::optional<std::int64_t> LocalSeconds(const CivilTime& time);
// Days in a month of the proleptic Gregorian calendar.
int DaysInMonth(std::int64_t year, int month);

// From now on the local time of this process is UTC, as with TZ=UTC0.
void UseUniversalTime();

}  // namespace linkscribe
