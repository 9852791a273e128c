#include "common/civil_time.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/environment.h"

namespace linkscribe {
namespace {

struct Case {
    CivilTime local;
    std::int64_t seconds;
};

void ExpectBothWays(const Case& c) {
    EXPECT_EQ(LocalSeconds(c.local), c.seconds) << c.seconds;
    EXPECT_EQ(LocalTime(c.seconds), c.local) << c.seconds;
}

TEST(CivilTime, LocalTimesAndTheirMomentsInUtc) {
    const test::ScopedTimeZone utc("UTC0");
    const Case cases[] = {
        {{2026, 12, 22, 14, 2, 41}, 1797948161},
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{2024, 2, 29, 23, 59, 59}, 1709251199},
        // Beyond the years that Windows' C runtime takes, on every platform alike.
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{1600, 2, 29, 12, 0, 0}, -11670955200},
        {{3001, 3, 1, 0, 0, 0}, 32540313600},
    };
    for (const Case& c : cases) ExpectBothWays(c);
    // A day past its month's end carries over.
    EXPECT_EQ(LocalSeconds({2026, 12, 32, 0, 0, 0}), LocalSeconds({2027, 1, 1, 0, 0, 0}));
    EXPECT_EQ(LocalSeconds({2026, 2, 29, 12, 0, 0}), LocalSeconds({2026, 3, 1, 12, 0, 0}));
    EXPECT_EQ(LocalTime(0x7FFFFFFFFFFFFFFF), std::nullopt);
}

#ifndef _WIN32  // zone names as the tz database has them
// Across the clock changes: a time the clock skips is a moment next to it.
TEST(CivilTime, LocalTimesAndTheirMomentsAcrossClockChanges) {
    const test::ScopedTimeZone berlin("Europe/Berlin");  // UTC+1, from 29 March 2026 UTC+2
    const Case cases[] = {
        {{2026, 12, 22, 14, 2, 41}, 1797944561},
        {{2026, 6, 21, 2, 0, 0}, 1782000000},
        {{1970, 1, 1, 1, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -3601},
        {{2026, 3, 29, 1, 59, 59}, 1774745999},  // the last second of winter time
        {{2026, 3, 29, 3, 0, 0}, 1774746000},
    };
    for (const Case& c : cases) ExpectBothWays(c);
    const std::optional<std::int64_t> skipped = LocalSeconds({2026, 3, 29, 2, 30, 0});
    ASSERT_TRUE(skipped);
    EXPECT_LE(std::abs(*skipped - 1774746000), 3600);
}
#endif

TEST(CivilTime, DaysInMonth) {
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2026, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2026, 12), 31);
    EXPECT_EQ(DaysInMonth(2026, 13), 0);
}

}  // namespace
}  // namespace linkscribe
