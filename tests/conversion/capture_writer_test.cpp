/*
 * Checks the way back, from converted frames to a pcapng capture, together with the clock that
 * gives a trace's bare times a full date. The clock is tested first by tables, from the time of
 * day in a header text to stamps that depend on the frames before; then a few hand-made frames go
 * through the writer and are read back in two ways. Finally the sample traces are converted to a
 * capture, and that capture is converted again, and the two have to agree in decoded text and in
 * bytes. The writer has to be closed before its sink, and both before the file is read.
 */
#include "conversion/capture_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_sink.h"
#include "conversion/capture_reader.h"
#include "conversion/capture_time.h"
#include "conversion/convert_trace.h"
#include "support/capture_files.h"
#include "support/environment.h"
#include "support/fake_conversion_host.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

// That is 16:00 in Berlin, so its day is 22 December in both zones used below, and times without a
// date fall on that day.
constexpr std::int64_t kModified = 1797951600;         // 2026-12-22 15:00:00 UTC
constexpr std::int64_t kAfterTheSamples = 1799053200;  // 2027-01-04 09:00:00 UTC

// A stamp as "2026-12-22 13:02:41.500000", in UTC.
std::string UtcText(const CaptureStamp& stamp) {
    const std::time_t seconds = static_cast<std::time_t>(stamp.seconds);
    std::tm fields{};
#ifdef _WIN32
    // The Windows function takes the result first and the time second, the reverse of gmtime_r.
    gmtime_s(&fields, &seconds);
#else
    gmtime_r(&seconds, &fields);
#endif
    char text[64];
    // struct tm counts years from 1900 and months from 0. The microseconds are padded to six
    // digits, so 7 prints as .000007.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%06d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
                  static_cast<int>(stamp.microseconds));
    return text;
}

TEST(CaptureWriter, TimeOfDayFromTheHeadersTimeText) {
    struct Case {
        std::string_view text;
        std::optional<std::int64_t> microseconds;
    };
    // The ll suffix keeps the products in 64 bits: 14:02:41 is 50561 seconds, and 50561000000
    // microseconds do not fit in 32. A date in front is passed over, absent seconds count as 0,
    // digits after the sixth decimal are dropped, and a text without a full time gives nullopt,
    // not 0, which would mean midnight.
    const Case cases[] = {
        {"22.12 14:02:41", (14 * 3600 + 2 * 60 + 41) * 1000000ll},         // Tevitel
        {"14:02:41.50", (14 * 3600 + 2 * 60 + 41) * 1000000ll + 500000},   // Capidog
        {"14:02:41.500", (14 * 3600 + 2 * 60 + 41) * 1000000ll + 500000},  // W@tchUSB
        {"23:59:59.1234567", (86400ll - 1) * 1000000 + 123456},
        {"12.03.04 10:11", (10 * 3600 + 11 * 60) * 1000000ll},
        {"", std::nullopt},
        {"12.03.04", std::nullopt},
        {"1:2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeOfDayMicroseconds(c.text), c.microseconds) << c.text;
}

#ifndef _WIN32  // zone names as the tz database has them
// The trace's times in the local zone, on their own date or the modification day.
TEST(TraceClock, TraceTimesAsTheTraceMeansThem) {
    // Expected stamps are in UTC, so a winter time comes out one hour earlier than its text and a
    // summer time two.
    test::ScopedTimeZone berlin(test::kBerlinZone);  // UTC+1, in summer UTC+2
    struct Frame {
        std::string_view time;
        std::string expected;  // UTC
        // Day and month 0 stand for a line without a date; the clock then has to find the day by
        // itself.
        int day = 0;           // the line's date, for Capidog and W@tchUSB
        int month = 0;
    };
    struct Case {
        const char* name;
        std::int64_t modified;
        std::vector<Frame> frames;
    };
    // In the undated case the jump from 12:00:00 back to 00:00:00 is exactly 12 hours and stays on
    // the same day, while the one from 23:00:00 to 10:59:59 is 12 hours and one second and moves
    // to the 23rd. A dated time gets the latest year that does not put it after the modification,
    // which for 29 February also has to be a leap year.
    const Case cases[] = {
        {"Tevitel's date, in the year before the modification",
         kAfterTheSamples,
         {{"22.12 14:02:41", "2026-12-22 13:02:41.000000"},
          {"22.12 14:02:42", "2026-12-22 13:02:42.000000"}}},
        {"a date after the modification's is of the year before",
         1780272000,  // 2026-06-01
         {{"22.12 14:02:41", "2025-12-22 13:02:41.000000"}}},
        {"New Year within a trace",
         1798804800,  // 2027-01-01 12:00 UTC
         {{"31.12 23:59:59", "2026-12-31 22:59:59.000000"},
          {"01.01 00:00:01", "2026-12-31 23:00:01.000000"}}},
        {"29 February: the last leap year",
         1803888000,  // 2027-03-01
         {{"29.02 10:00:00", "2024-02-29 09:00:00.000000"}}},
        {"summer time", 1782864000, {{"21.06 12:00:00", "2026-06-21 10:00:00.000000"}}},
        {"Capidog's date from its line",
         kAfterTheSamples,
         {{"14:02:41.50", "2026-12-22 13:02:41.500000", 22, 12},
          {"14:02:41.60", "2026-12-22 13:02:41.600000", 22, 12}}},
        {"undated times on the modification day; back by 12 hours or less is the same day",
         kModified,
         {{"14:02:41.50", "2026-12-22 13:02:41.500000"},
          {"14:02:41.49", "2026-12-22 13:02:41.490000"},
          {"", "2026-12-22 13:02:41.490000"},  // no time: the one before
          {"23:59:59", "2026-12-22 22:59:59.000000"},
          {"12:00:00", "2026-12-22 11:00:00.000000"},
          {"00:00:00", "2026-12-21 23:00:00.000000"},
          {"23:00:00", "2026-12-22 22:00:00.000000"},
          {"10:59:59", "2026-12-23 09:59:59.000000"}}},
        {"no time at all: the start of the modification day",
         kModified,
         {{"", "2026-12-21 23:00:00.000000"}, {"", "2026-12-21 23:00:00.000000"}}},
    };
    for (const Case& c : cases) {
        // One clock for all frames of a case, in order: a stamp can depend on the one before, as
        // for an empty time, and nothing may carry over into the next case.
        TraceClock clock(c.modified);
        for (const Frame& frame : c.frames) {
            const TraceFrame read{.timeText = frame.time,
                                  .lineDate = {static_cast<std::uint8_t>(frame.day),
                                               static_cast<std::uint8_t>(frame.month)}};
            EXPECT_EQ(UtcText(clock.Stamp(read)), frame.expected) << c.name << ": " << frame.time;
        }
    }
}
#endif

TEST(TraceClock, ACapturesOwnStampIsKeptAsItIs) {
    TraceClock clock(kModified);
    // The seconds lie before 1970, with the microseconds counted forward from them. The stamp has
    // to come back unchanged instead of being worked out anew from the time text and the
    // modification day.
    EXPECT_EQ(clock.Stamp({.timeText = "01.01.1970 00:59:54.999999",
                           .captureStamp = CaptureStamp{-5, 999999}}),
              (CaptureStamp{-5, 999999}));
}

TEST(CaptureWriter, PcapngOfLapdFramesWithFlagsStampsAndLengths) {
    test::ScopedTimeZone utc("UTC0");
    test::TempDir dir;
    const std::string path = dir.File("out.pcapng");
    // W@tchUSB keeps the trace's case; a one-digit Capidog octet is lower-cased and padded.
    const std::string cells = "020A5 ";
    std::string longest;
    std::string octets;
    // A frame of the greatest length allowed, as hex text for the writer and as bytes for the
    // comparison.
    for (int i = 1; i <= kMaxCapturedFrameOctets; ++i) {
        longest += "a5";
        octets += '\xa5';
    }
    {
        FileSink sink = FileSink::Create(path);
        CaptureWriter writer(sink, kModified);
        writer.Take(
            {.octets = cells, .directionWord = "send", .timeText = "14:02:41.500", .number = 1});
        // Without a time text the frame has to get the stamp of the frame before it, 14:02:41.500.
        writer.Take({.octets = cells, .directionWord = "receive", .number = 2});
        writer.Take({.octets = longest, .timeText = "14:02:41.600", .number = 3});
        // Comes from a capture: its own stamp is kept although it is earlier than those before it,
        // and the packet keeps the frame's length of 40 beside the 3 octets it holds.
        writer.Take({.octets = cells,
                     .directionWord = "receive",
                     .timeText = "22.12.2026 13:02:41.000007",
                     .number = 4,
                     .captureStamp = CaptureStamp{1797944561, 7},
                     .capturedOctets = 3,
                     .frameOctets = 40});
        writer.Close();
        sink.Close();
    }
    const std::string frame("\x02\x0a\x50", 3);
    // libpcap's reading and ours.
    int linkType = 0;
    // ReadCapture sets linkType. This reading shows that libpcap accepts the file; the second one
    // also checks the directions and the lengths on the line.
    const std::vector<test::CapturedPacket> read = test::ReadCapture(path, linkType);
    EXPECT_EQ(linkType, kLinkTypeLapd);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[2].bytes, octets);
    const std::vector<test::PcapngPacket> packets = test::ReadPackets(path);
    // The last two numbers are the frame's length on the line and its direction: 1 for "receive",
    // 2 for "send", 0 for none.
    const std::vector<test::PcapngPacket> expected = {
        {kLinkTypeLapd, frame, 1797948161, 500000, 3, 2},  // 14:02:41.5 of the modification day
        {kLinkTypeLapd, frame, 1797948161, 500000, 3, 1},
        {kLinkTypeLapd, octets, 1797948161, 600000, 264, 0},
        {kLinkTypeLapd, frame, 1797944561, 7, 40, 1},
    };
    EXPECT_EQ(packets, expected);
}

// The octets, stamp and direction of every frame tshark reads from a capture: "-x" gives the
// hex dump (an offset, two spaces, up to 16 octets of "xx "), "-T fields" the rest.
struct TsharkFrame {
    std::string octets;
    std::string epoch;
    std::string direction;  // 0 user to network, 1 network to user, empty: none
    bool operator==(const TsharkFrame&) const = default;
};
std::vector<TsharkFrame> TsharkFrames(const std::string& capture, const test::TempDir& dir) {
    const std::string dump = dir.File("tshark.txt");
    const std::string fields = dir.File("fields.txt");
    const std::string command =
        "tshark -r '" + capture + "' -x > '" + dump + "' 2>/dev/null && tshark -r '" + capture +
        "' -T fields -e frame.time_epoch -e lapd.direction > '" + fields + "' 2>/dev/null";
    // A failed command gives one frame with a telling text, so the comparison in the test fails
    // and shows the cause.
    if (std::system(command.c_str()) != 0) return {{"tshark failed", "", ""}};
    std::vector<TsharkFrame> frames;
    std::ifstream in(dump);
    std::string line;
    bool inFrame = false;
    while (std::getline(in, line)) {
        // An empty line ends the dump of one frame, and the next line that is not empty opens a
        // new one.
        if (line.empty()) {
            inFrame = false;
            continue;
        }
        if (!inFrame) frames.emplace_back();
        inFrame = true;
        // Six characters of offset and blanks are skipped, and 48 are 16 octets of three
        // characters each, which leaves out the text column at the right.
        frames.back().octets += test::Octets(line.substr(6, 48));
    }
    std::ifstream fieldsIn(fields);
    for (TsharkFrame& frame : frames) {
        // The second output has one line per frame in the same order, the epoch and the direction
        // with a tab between them, so it is matched to the dumps by position.
        std::getline(fieldsIn, line);
        const size_t tab = line.find('\t');
        frame.epoch = line.substr(0, tab);
        frame.direction = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return frames;
}

std::string EpochText(const test::PcapngPacket& packet) {
    char text[40];
    // Three zeros extend the microseconds to the nine decimals that tshark prints:
    // 1797948161.500000000.
    std::snprintf(text, sizeof text, "%lld.%06d000", static_cast<long long>(packet.seconds),
                  static_cast<int>(packet.microseconds));
    return text;
}

// Every sample trace: its kept frames as a capture, which tshark reads as the same frames,
// stamps and directions, and which decodes to the same lines behind each frame's dump; the
// capture converted again gives the same capture.
TEST(CaptureWriter, RoundTripOfTheSampleTraces) {
    test::ScopedTimeZone berlin(test::kBerlinZone);
    const bool haveTshark = std::system("command -v tshark > /dev/null 2>&1") == 0;
    int traces = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(LINKSCRIBE_SOURCE_DIR "/examples")) {
        const std::string trace = entry.path().string();
        if (!trace.ends_with(".trc") && !trace.ends_with(".log")) continue;
        SCOPED_TRACE(trace);
        // Counted before the conversions and unchanged within the loop body, so both conversions
        // of one trace use the same filter. With different filters the two captures could not be
        // equal.
        ++traces;
        test::TempDir dir;
        test::RecordingNotifier notifier;
        ScriptEngine engine(notifier);
        engine.SetUpScriptEngine(LINKSCRIBE_SOURCE_DIR, language{});
        test::FakeConversionHost host;
        const auto write = [&](const std::string& from, const std::string& to,
                               test::StringSink& decode) {
            FileSink sink = FileSink::Create(to);
            // A modification day after the samples puts their 22.12 in 2026. For the second
            // conversion it does not matter, because the frames then bring their stamps with them.
            CaptureWriter writer(sink, kAfterTheSamples);
            ConversionOptions options;  // with and without the RR filter
            options.filter = FrameFilter({.noReceiverReady = traces % 2 == 0});
            // ConvertTrace hands the frames that pass the filter to the writer while it decodes,
            // so one run gives both the text and the capture.
            options.keptFrames = &writer;
            ConvertTrace(host, engine, from, decode, options);
            writer.Close();
            sink.Close();
        };
        const std::string capture = dir.File("t.pcapng");
        test::StringSink fromTrace;
        write(trace, capture, fromTrace);
        const std::string again = dir.File("again.pcapng");
        test::StringSink fromCapture;
        write(capture, again, fromCapture);
        const std::string decoded = test::DecodedLines(fromTrace.bytes);
        // Keeps the comparison below from passing on two empty texts.
        EXPECT_NE(decoded.find("SETUP"), std::string::npos);
        EXPECT_EQ(test::DecodedLines(fromCapture.bytes), decoded);
        EXPECT_EQ(test::ReadFileBytes(again), test::ReadFileBytes(capture));

        const std::vector<test::PcapngPacket> packets = test::ReadPackets(capture);
        size_t headers = 0;
        // Counts the frame headers in the decoded text; there has to be one packet for each. The
        // ++at moves past a hit, so the same header is not found again.
        for (size_t at = 0; (at = fromTrace.bytes.find("_____[ ", at)) != std::string::npos; ++at) {
            ++headers;
        }
        EXPECT_EQ(packets.size(), headers);
        ASSERT_FALSE(packets.empty());
        // Every sample trace is of 22.12.2026, afternoon or morning in Berlin.
        EXPECT_EQ(packets[0].seconds / 86400, 20809);
        // Stamps may be equal but must not go back, which would point to a wrong day or year
        // between two frames.
        for (size_t i = 1; i < packets.size(); ++i) {
            EXPECT_LE(packets[i - 1].seconds * 1000000 + packets[i - 1].microseconds,
                      packets[i].seconds * 1000000 + packets[i].microseconds);
        }
        if (!haveTshark) continue;
        std::vector<TsharkFrame> frames;
        for (const test::PcapngPacket& packet : packets) {
            // The two number directions differently: 1 in the capture is network to user, which
            // tshark also prints as 1, but 2 in the capture is 0 there.
            frames.push_back({packet.data, EpochText(packet),
                              packet.direction == 0   ? ""
                              : packet.direction == 1 ? "1"
                                                      : "0"});
        }
        EXPECT_EQ(TsharkFrames(capture, dir), frames);
    }
    // Fails if the examples folder is empty or has gained or lost a trace, where the loop alone
    // would pass without checking it.
    EXPECT_EQ(traces, 9);
    // Comes last because it leaves the test; all checks that do not need tshark have run by then.
    if (!haveTshark) GTEST_SKIP() << "tshark is not installed: its reading is not checked";
}

}  // namespace
}  // namespace linkscribe
