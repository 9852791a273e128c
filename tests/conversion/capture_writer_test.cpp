#include "conversion/capture_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "conversion/capture_reader.h"
#include "conversion/convert_trace.h"
#include "support/capture_files.h"
#include "support/fake_conversion_host.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kBaseDay = 20809 * kDay;  // 2026-12-22

TEST(CaptureWriter, TimeOfDayFromTheHeadersTimeText) {
    struct Case {
        std::string_view text;
        std::optional<std::int64_t> microseconds;
    };
    const Case cases[] = {
        {"22.12 14:02:41", (14 * 3600 + 2 * 60 + 41) * 1000000ll},         // Tevitel
        {"14:02:41.50", (14 * 3600 + 2 * 60 + 41) * 1000000ll + 500000},   // Capidog
        {"14:02:41.500", (14 * 3600 + 2 * 60 + 41) * 1000000ll + 500000},  // W@tchUSB
        {"23:59:59.1234567", (kDay - 1) * 1000000 + 123456},
        {"12.03.04 10:11", (10 * 3600 + 11 * 60) * 1000000ll},
        {"", std::nullopt},
        {"12.03.04", std::nullopt},
        {"1:2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeOfDayMicroseconds(c.text), c.microseconds) << c.text;
}

TEST(CaptureWriter, DirectionStampsAndOctetsOfKeptFrames) {
    test::TempDir dir;
    const std::string path = dir.File("out.pcap");
    // W@tchUSB keeps the trace's case; a one-digit octet reads as the digit and a blank.
    const std::string cells = "020A5 ";
    struct Frame {
        std::string_view time;
        std::string_view direction;
    };
    // Past midnight the next day; a frame without time keeps the stamp before it.
    const Frame frames[] = {{"23:59:59.900", "send"}, {"", "receive"}, {"00:00:00.100", ""}};
    {
        CaptureWriter writer(path, kBaseDay);
        int number = 0;
        for (const Frame& frame : frames) {
            writer.Take({.octets = cells,
                         .directionWord = frame.direction,
                         .timeText = frame.time,
                         .number = ++number});
        }
        writer.Close();
    }
    int linkType = 0;
    const std::vector<test::CapturedPacket> packets = test::ReadCapture(path, linkType);
    EXPECT_EQ(linkType, kLinkTypeLinuxLapd);
    ASSERT_EQ(packets.size(), 3u);
    const std::string frame("\x02\x0a\x50", 3);
    EXPECT_EQ(packets[0].bytes, test::LinuxLapdPacket(4, false, frame));
    EXPECT_EQ(packets[1].bytes, test::LinuxLapdPacket(0, false, frame));
    EXPECT_EQ(packets[2].bytes, test::LinuxLapdPacket(3, false, frame));
    EXPECT_EQ(packets[0].seconds, kBaseDay + kDay - 1);
    EXPECT_EQ(packets[0].microseconds, 900000);
    EXPECT_EQ(packets[1].seconds, kBaseDay + kDay - 1);
    EXPECT_EQ(packets[1].microseconds, 900000);
    EXPECT_EQ(packets[2].seconds, kBaseDay + kDay);
    EXPECT_EQ(packets[2].microseconds, 100000);
}

TEST(CaptureWriter, UnwritableFile) {
    test::TempDir dir;
    const std::string path = dir.File("missing/out.pcap");
    try {
        CaptureWriter writer(path, 0);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file '" + path + "': No such file or directory");
    }
}

// The octets of every frame tshark reads from a capture, from its hex dump (-x): an offset,
// two spaces, then up to 16 octets of "xx ".
std::vector<std::string> TsharkFrames(const std::string& capture, const test::TempDir& dir) {
    const std::string listing = dir.File("tshark.txt");
    const std::string command = "tshark -r '" + capture + "' -x > '" + listing + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {"tshark failed"};
    std::ifstream in(listing);
    std::vector<std::string> frames;
    std::string line;
    bool inFrame = false;
    while (std::getline(in, line)) {
        if (line.empty()) {
            inFrame = false;
            continue;
        }
        if (!inFrame) frames.emplace_back();
        inFrame = true;
        frames.back() += test::Octets(line.substr(6, 48));
    }
    return frames;
}

// Every sample trace: its kept frames as a capture, which tshark reads as the same frames and
// which decodes to the same lines behind each frame's dump.
TEST(CaptureWriter, RoundTripOfTheSampleTraces) {
    const bool haveTshark = std::system("command -v tshark > /dev/null 2>&1") == 0;
    int traces = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(LINKSCRIBE_SOURCE_DIR "/examples")) {
        const std::string trace = entry.path().string();
        if (!trace.ends_with(".trc") && !trace.ends_with(".log")) continue;
        SCOPED_TRACE(trace);
        ++traces;
        test::TempDir dir;
        test::RecordingNotifier notifier;
        ScriptEngine engine(notifier);
        engine.SetUpScriptEngine(LINKSCRIBE_SOURCE_DIR, language{});
        test::FakeConversionHost host;
        ConversionOptions options;  // with and without the RR filter
        options.filter = FrameFilter({.noReceiverReady = traces % 2 == 0});
        const std::string capture = dir.File("t.pcap");
        test::StringSink fromTrace;
        {
            CaptureWriter writer(capture, kBaseDay);
            options.keptFrames = &writer;
            ConvertTrace(host, engine, trace, fromTrace, options);
            writer.Close();
        }
        test::StringSink fromCapture;
        options.keptFrames = nullptr;
        ConvertTrace(host, engine, capture, fromCapture, options);
        const std::string decoded = test::DecodedLines(fromTrace.bytes);
        EXPECT_NE(decoded.find("SETUP"), std::string::npos);
        EXPECT_EQ(test::DecodedLines(fromCapture.bytes), decoded);

        int linkType = 0;
        const std::vector<test::CapturedPacket> packets = test::ReadCapture(capture, linkType);
        size_t headers = 0;
        for (size_t at = 0; (at = fromTrace.bytes.find("_____[ ", at)) != std::string::npos; ++at) {
            ++headers;
        }
        EXPECT_EQ(packets.size(), headers);
        for (size_t i = 1; i < packets.size(); ++i) {
            EXPECT_LE(packets[i - 1].seconds * 1000000 + packets[i - 1].microseconds,
                      packets[i].seconds * 1000000 + packets[i].microseconds);
        }
        if (!haveTshark) continue;
        std::vector<std::string> frames;
        for (const test::CapturedPacket& packet : packets) {
            frames.push_back(packet.bytes.substr(kLinuxLapdHeaderLength));
        }
        EXPECT_EQ(TsharkFrames(capture, dir), frames);
    }
    EXPECT_EQ(traces, 9);
    if (!haveTshark) GTEST_SKIP() << "tshark is not installed: its reading is not checked";
}

}  // namespace
}  // namespace linkscribe
