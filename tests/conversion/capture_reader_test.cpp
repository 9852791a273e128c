#include "conversion/capture_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/io_error.h"
#include "conversion/convert_trace.h"
#include "conversion_fixture.h"
#include "support/capture_files.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::CapturedPacket;
using test::FrameBlock;
using test::LinuxLapdPacket;
using test::Octets;
using test::OtherHeader;

const std::string kSabme = "02 01 7f";  // SABME, TEI 0 (Q.921 3.6.4)
const std::string kUa = "02 01 73";
const std::string kRr = "02 01 01 05";

// Converts the capture files of a folder into memory; a failed conversion keeps what was
// written before it.
struct CaptureConverter {
    CaptureConverter() : engine(notifier) { engine.SetUpScriptEngine(dir.Path(), language{}); }
    std::string Convert(const std::string& path) {
        output.bytes.clear();
        ConvertTrace(host, engine, path, output);
        return output.bytes;
    }
    std::string Write(int linkType, const std::vector<CapturedPacket>& packets,
                      const std::string& name = "c.pcap") {
        const std::string path = dir.File(name);
        test::WriteCapture(path, linkType, packets);
        return path;
    }
    test::TempDir dir;
    test::FakeConversionHost host;
    test::RecordingNotifier notifier;
    ScriptEngine engine;
    test::StringSink output;
};

TEST(CaptureReader, LapdFramesWithStampsAndNoDirection) {
    CaptureConverter converter;
    const std::string path = converter.Write(
        kLinkTypeLapd,
        {{Octets(kSabme), 86400 * 20000 + 3600 * 13 + 62, 4999}, {Octets(kUa), 59, 999999}});
    EXPECT_EQ(converter.Convert(path), FrameBlock(OtherHeader(1, "13:01:02.004", ""), kSabme) +
                                           FrameBlock(OtherHeader(2, "00:00:59.999", ""), kUa));
    // A report per packet, the total their count.
    EXPECT_EQ(converter.host.captions, std::vector<std::string>({"1", "2"}));
    EXPECT_EQ(converter.host.last, (ConversionProgress{2, 2, 2, 2, true}));

    const std::string nano = converter.dir.File("nano.pcap");
    test::WriteCapture(nano, kLinkTypeLapd, {{Octets(kUa), 3599, 987654321}}, true);
    EXPECT_EQ(converter.Convert(nano), FrameBlock(OtherHeader(1, "00:59:59.987", ""), kUa));
}

TEST(CaptureReader, LinuxLapdDirectionFromPacketTypeAndSide) {
    struct Case {
        int packetType;
        bool weAreNetwork;
        std::string_view direction;
    };
    // Network to user is "receive": what a user side gets, or a network side sends.
    const Case cases[] = {
        {0, false, "receive"}, {4, false, "send"},    {0, true, "send"},
        {4, true, "receive"},  {1, false, "receive"}, {3, false, ""},
    };
    for (const Case& c : cases) {
        CaptureConverter converter;
        const std::string path = converter.Write(
            kLinkTypeLinuxLapd,
            {{LinuxLapdPacket(c.packetType, c.weAreNetwork, Octets(kSabme)), 0, 0}});
        EXPECT_EQ(converter.Convert(path),
                  FrameBlock(OtherHeader(1, "00:00:00.000", c.direction), kSabme))
            << c.packetType << " " << c.weAreNetwork;
    }
}

TEST(CaptureReader, ShortLongAndFilteredPackets) {
    CaptureConverter converter;
    std::string big;
    for (int i = 0; i < 300; ++i) big += "a5 ";
    const std::string path = converter.Write(
        kLinkTypeLinuxLapd, {
                                {std::string(10, '\0'), 0, 0},  // shorter than its pseudo-header
                                {LinuxLapdPacket(0, false, Octets(kRr)), 0, 0},  // RR: dropped
                                {LinuxLapdPacket(4, false, Octets(big)), 0, 0},
                            });
    EXPECT_EQ(converter.Convert(path),
              FrameBlock(OtherHeader(1, "00:00:00.000", ""), "") +
                  FrameBlock(OtherHeader(2, "00:00:00.000", "send"), big.substr(0, 3 * 260)));
    EXPECT_EQ(converter.host.captions, std::vector<std::string>({"1", "2", "3"}));
}

TEST(CaptureReader, PcapngCapture) {
    CaptureConverter converter;
    const std::string path = converter.dir.Write(
        "c.pcapng", test::PcapngBytes(kLinkTypeLapd, {{Octets(kSabme), 3600, 250000},
                                                      {Octets("02 01 73 aa bb"), 7200, 0}}));
    EXPECT_EQ(converter.Convert(path),
              FrameBlock(OtherHeader(1, "01:00:00.250", ""), kSabme) +
                  FrameBlock(OtherHeader(2, "02:00:00.000", ""), "02 01 73 aa bb"));
}

TEST(CaptureReader, OtherLinkTypesAreRefused) {
    CaptureConverter converter;
    const std::string ethernet = converter.Write(1, {{Octets(kSabme), 0, 0}}, "e.pcap");
    // A link type libpcap has no name for: patched into the file header.
    std::string bytes = test::ReadFileBytes(converter.Write(1, {{Octets(kSabme), 0, 0}}, "u"));
    bytes[20] = static_cast<char>(4000 & 0xFF);
    bytes[21] = static_cast<char>(4000 >> 8);
    const std::string unknown = converter.dir.Write("u.pcap", bytes);
    const std::pair<std::string, std::string> cases[] = {
        {ethernet, "link type 1 (EN10MB) is not LAPD"},
        {unknown, "link type 4000 is not LAPD"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            converter.Convert(path);
            ADD_FAILURE() << path << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot read file '" + path + "': " + reason);
        }
        EXPECT_EQ(converter.output.bytes, "");
    }
}

TEST(CaptureReader, DamagedCapturesKeepTheFramesBeforeTheDamage) {
    CaptureConverter converter;
    const std::string whole = converter.Write(
        kLinkTypeLapd, {{Octets(kSabme), 0, 0}, {Octets(kUa), 1, 0}, {Octets(kSabme), 2, 0}});
    const std::string bytes = test::ReadFileBytes(whole);
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
        std::string kept;
    };
    const std::string first = FrameBlock(OtherHeader(1, "00:00:00.000", ""), kSabme);
    const std::string second = FrameBlock(OtherHeader(2, "00:00:01.000", ""), kUa);
    const Case cases[] = {
        {"cut-in-packet.pcap", bytes.substr(0, bytes.size() - 1),
         "truncated dump file; tried to read 3 captured bytes, only got 2", first + second},
        {"cut-in-record.pcap", bytes.substr(0, 24 + 19 + 8),
         "truncated dump file; tried to read 16 header bytes, only got 8", first},
        {"cut-in-file-header.pcap", bytes.substr(0, 10),
         "truncated dump file; tried to read 24 file header bytes, only got 6", ""},
        {"cut-in-block.pcapng",
         test::PcapngBytes(kLinkTypeLapd, {{Octets(kSabme), 0, 0}}).substr(0, 40),
         "truncated pcapng dump file; tried to read 12 bytes, only got 4", ""},
    };
    for (const Case& c : cases) {
        const std::string path = converter.dir.Write(c.name, c.bytes);
        try {
            converter.Convert(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot read file '" + path + "': " + c.reason)
                << c.name;
        }
        EXPECT_EQ(converter.output.bytes, c.kept) << c.name;
    }
}

TEST(CaptureReader, OnlyCaptureMagicNumbersSelectTheReader) {
    struct Case {
        std::string start;
        bool capture;
    };
    const Case cases[] = {
        {std::string("\xd4\xc3\xb2\xa1", 4), true},
        {std::string("\xa1\xb2\xc3\xd4", 4), true},
        {std::string("\x4d\x3c\xb2\xa1", 4), true},
        {std::string("\xa1\xb2\x3c\x4d", 4), true},
        {std::string("\x0a\x0d\x0d\x0a\x1c\0\0\0\x4d\x3c\x2b\x1a", 12), true},
        {std::string("\x0a\x0d\x0d\x0a\0\0\0\x1c\x1a\x2b\x3c\x4d", 12), true},
        {std::string("\x0a\x0d\x0d\x0a\x1c\0\0\0\x4d\x3c\x2b", 11), false},
        {std::string("\x0a\x0d\x0d\x0a", 4), false},  // could be a text file's first bytes
        {std::string("\xd4\xc3\xb2", 3), false},
        {std::string("\x0a\x0d\x0a\x0d", 4), false},
        {"22.12 14:02:41 l2 #c01p01", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsCaptureStart(c.start), c.capture) << c.start;

    // A text trace that starts as a pcapng block type does stays a text trace.
    EXPECT_EQ(test::ConvertBytes("\n\r\r\nl2 #  1  2   R  :  02 01 7f\r\n\r\n"),
              FrameBlock(test::TevitelHeader(1, "receive", 1, 2), kSabme));
}

}  // namespace
}  // namespace linkscribe
