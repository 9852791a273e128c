#include "common/civil_time.h"

#include <cstdlib>
#include <ctime>
#include <limits>

namespace linkscribe {

namespace {
bool FitsTmYear(std::int64_t year) {
    return year - 1900 >= std::numeric_limits<int>::min() &&
           year - 1900 <= std::numeric_limits<int>::max();
}
}  // namespace

std::optional<CivilTime> LocalTime(std::int64_t seconds) {
    if (seconds < std::numeric_limits<std::time_t>::min() ||
        seconds > std::numeric_limits<std::time_t>::max()) {
        return std::nullopt;
    }
    std::tm fields{};
#ifdef _WIN32
    // Its C runtime takes only 1970 to 3000, and its zones' rules are the same every year:
    // a moment is moved by whole 400-year cycles, in which the calendar repeats, into 2000
    // to 2400, and its year moved back, so that every moment Linux can say is said.
    constexpr std::int64_t kCycle = std::int64_t{146097} * 86400;
    constexpr std::int64_t kFrom = 946684800;  // 2000-01-01 00:00 UTC
    std::int64_t cycles = seconds / kCycle;
    std::int64_t rest = seconds % kCycle;
    while (rest < kFrom) {
        rest += kCycle;
        --cycles;
    }
    const std::time_t moment = static_cast<std::time_t>(rest);
    if (localtime_s(&fields, &moment) != 0) return std::nullopt;
    const std::int64_t year = std::int64_t{fields.tm_year} + 1900 + cycles * 400;
    if (!FitsTmYear(year)) return std::nullopt;
#else
    const std::time_t moment = static_cast<std::time_t>(seconds);
    if (localtime_r(&moment, &fields) == nullptr) return std::nullopt;
    const std::int64_t year = std::int64_t{fields.tm_year} + 1900;
#endif
    return CivilTime{year,           fields.tm_mon + 1, fields.tm_mday,
                     fields.tm_hour, fields.tm_min,     fields.tm_sec};
}

namespace {
// Days from 1970-01-01 to a date of the proleptic Gregorian calendar; a day beyond its
// month's end carries over (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year += (month - 1 >= 0 ? (month - 1) / 12 : (month - 12) / 12);
    const int m = ((month - 1) % 12 + 12) % 12 + 1;
    const std::int64_t y = m <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The seconds a calendar time stands for as though it were UTC.
std::int64_t AsUniversalSeconds(const CivilTime& time) {
    return DaysFromCivil(time.year, time.month, time.day) * 86400 + time.hour * 3600 +
           time.minute * 60 + time.second;
}

// How far the zone's clock is ahead of UTC at a moment.
std::optional<std::int64_t> OffsetAt(std::int64_t seconds) {
    const std::optional<CivilTime> local = LocalTime(seconds);
    if (!local) return std::nullopt;
    return AsUniversalSeconds(*local) - seconds;
}
}  // namespace

// Through localtime twice rather than mktime, which reads the zone's file anew at every call.
std::optional<std::int64_t> LocalSeconds(const CivilTime& time) {
    if (!FitsTmYear(time.year)) return std::nullopt;
    const std::int64_t asUniversal = AsUniversalSeconds(time);
    const std::optional<std::int64_t> guess = OffsetAt(asUniversal);
    if (!guess) return std::nullopt;
    // The offset at the moment found; it differs from the guess only next to a clock change.
    const std::optional<std::int64_t> offset = OffsetAt(asUniversal - *guess);
    if (!offset) return std::nullopt;
    return asUniversal - *offset;
}

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void UseUniversalTime() {
#ifdef _WIN32
    _putenv_s("TZ", "UTC0");
    _tzset();
#else
    setenv("TZ", "UTC0", 1);
    tzset();
#endif
}

}  // namespace linkscribe
