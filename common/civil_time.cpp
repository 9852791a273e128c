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
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm fields{};
#ifdef _WIN32
    if (localtime_s(&fields, &moment) != 0) return std::nullopt;
#else
    if (localtime_r(&moment, &fields) == nullptr) return std::nullopt;
#endif
    return CivilTime{std::int64_t{fields.tm_year} + 1900,
                     fields.tm_mon + 1,
                     fields.tm_mday,
                     fields.tm_hour,
                     fields.tm_min,
                     fields.tm_sec};
}

std::optional<std::int64_t> LocalSeconds(const CivilTime& time) {
    if (!FitsTmYear(time.year)) return std::nullopt;
    std::tm fields{};
    fields.tm_year = static_cast<int>(time.year - 1900);
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = -1;  // the zone's own rule for that day
    fields.tm_wday = -1;   // set by a successful mktime: -1 is also a moment it may return
    const std::time_t moment = std::mktime(&fields);
    if (fields.tm_wday < 0) return std::nullopt;
    return static_cast<std::int64_t>(moment);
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
