/*
 * Checks the conversion of pcap and pcapng captures of LAPD frames, from the file's bytes to the
 * decoded text. Tests write a capture into a temporary folder, either through libpcap-style
 * helpers or byte by byte where the file has to be odd or damaged, then convert it and compare the
 * output, the progress reports or the error text. A shared fixture holds the folder, the script
 * engine and the output, and keeps its state between conversions, so a test that converts twice
 * has to read the result and the reports of the first run before the second. Several tests repeat
 * a conversion with more jobs and expect identical text.
 */
#include "conversion/capture_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "conversion/convert_trace.h"
#include "conversion_fixture.h"
#include "support/capture_files.h"
#include "support/environment.h"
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
using test::PcapngBuilder;

// The frames are kept as hex text because the same string serves twice: as the dump expected in a
// FrameBlock, and through Octets as the bytes of the packet.
const std::string kSabme = "02 01 7f";  // SABME, TEI 0 (Q.921 3.6.4)
const std::string kUa = "02 01 73";
const std::string kRr = "02 01 01 05";
// The direction values in a pcapng packet's flags: 1 has to come out as "receive" and 2 as "send".
constexpr std::uint32_t kInbound = 1;
constexpr std::uint32_t kOutbound = 2;
constexpr int kEthernet = 1;

// Converts the capture files of a folder into memory, in UTC unless a test sets the zone; a
// failed conversion keeps what was written before it.
struct CaptureConverter {
    // The engine is set up once, on the still empty temporary folder. A test that needs scripts
    // writes them there afterwards and before it calls Convert.
    CaptureConverter() : engine(notifier) { engine.SetUpScriptEngine(dir.Path(), language{}); }
    std::string Convert(const std::string& path, int jobs = 1) {
        // Only the output is cleared. The captions in host go on growing from one conversion to
        // the next, so a test that checks them later has to clear them itself.
        output.bytes.clear();
        ConversionOptions options;
        options.jobs = jobs;
        // If ConvertTrace throws, result keeps the value of the run before, while output.bytes
        // holds the frames written up to the failure; the tests of damaged files read it after the
        // catch.
        result = ConvertTrace(host, engine, path, output, options);
        return output.bytes;
    }
    // Packets are given as bytes, seconds and fraction. A second call with the same name writes to
    // the same path, so a test that still needs its first capture passes another name.
    std::string Write(int linkType, const std::vector<CapturedPacket>& packets,
                      const std::string& name = "c.pcap") {
        const std::string path = dir.File(name);
        test::WriteCapture(path, linkType, packets);
        return path;
    }
    // The members are built in this order and destroyed in reverse. The zone is therefore set
    // before anything else exists and restored last, and notifier has to stay in front of engine,
    // whose constructor is handed it.
    test::ScopedTimeZone zone{"UTC0"};
    test::TempDir dir;
    test::FakeConversionHost host;
    test::RecordingNotifier notifier;
    ScriptEngine engine;
    test::StringSink output;
    ConversionResult result;
};

struct PcapRecord {
    std::uint32_t seconds;
    std::uint32_t fraction;
    std::string data;
};

// A pcap file's bytes in either byte order, with records of the length its magic asks for.
std::string PcapBytes(std::uint32_t magic, int linkType, const std::vector<PcapRecord>& records,
                      bool bigEndian = false) {
    // Appends the low size octets of value, the highest first if bigEndian. With size 4 the shifts
    // are 24, 16, 8, 0 in that case and 0, 8, 16, 24 otherwise, so 65535 is written as ff ff 00 00
    // in little-endian order.
    auto put = [bigEndian](std::string& out, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (bigEndian ? size - 1 - i : i);
            out.push_back(static_cast<char>(value >> shift));
        }
    };
    std::string bytes;
    // The file header takes 24 octets: the magic, version 2.4 in two halves, two zero fields, the
    // snap length and the link type. The magic goes through put like the other fields, so its own
    // byte order tells the reader that of the file.
    put(bytes, magic, 4);
    put(bytes, 2, 2);
    put(bytes, 4, 2);
    put(bytes, 0, 4);
    put(bytes, 0, 4);
    put(bytes, 65535, 4);
    put(bytes, static_cast<std::uint32_t>(linkType), 4);
    for (const PcapRecord& record : records) {
        put(bytes, record.seconds, 4);
        put(bytes, record.fraction, 4);
        // The captured length and the length on the line are the same here; frames cut by the
        // capture are built with PcapngBuilder instead.
        put(bytes, static_cast<std::uint32_t>(record.data.size()), 4);
        put(bytes, static_cast<std::uint32_t>(record.data.size()), 4);
        // The modified format has eight more octets in each record header, 24 instead of 16. A
        // reader that missed them would take them for the start of the frame. The explicit length
        // is needed because the literal contains NULs.
        if (magic == 0xA1B2CD34) bytes += std::string("\x01\0\0\0\x30\0\x04\0", 8);
        bytes += record.data;
    }
    return bytes;
}

TEST(CaptureReader, StampsAsDateAndLocalTimeWithMicroseconds) {
    CaptureConverter converter;
    const std::string path = converter.Write(
        kLinkTypeLapd,
        {{Octets(kSabme), 1797944561, 4999}, {Octets(kUa), 59, 999999}});  // 2026-12-22 13:02:41
    EXPECT_EQ(converter.Convert(path),
              FrameBlock(OtherHeader(1, "22.12.2026 13:02:41.004999", ""), kSabme) +
                  FrameBlock(OtherHeader(2, "01.01.1970 00:00:59.999999", ""), kUa));
    // A report per packet, the total their count.
    EXPECT_EQ(converter.host.captions, std::vector<std::string>({"1", "2"}));
    // The reports have to be checked before the next Convert, which overwrites last and appends to
    // captions.
    EXPECT_EQ(converter.host.last, (ConversionProgress{2, 2, 2, 2, true}));

    // With nanosecond stamps the digits below a microsecond are dropped: 987654321 gives .987654.
    const std::string nano = converter.dir.File("nano.pcap");
    test::WriteCapture(nano, kLinkTypeLapd, {{Octets(kUa), 3599, 987654321}}, true);
    EXPECT_EQ(converter.Convert(nano),
              FrameBlock(OtherHeader(1, "01.01.1970 00:59:59.987654", ""), kUa));

#ifndef _WIN32  // zone names as the tz database has them
    // The zone TZ names; summer time where it is summer.
    test::ScopedTimeZone berlin(test::kBerlinZone);
    // 1782000000 is midnight UTC on 21 June 2026, which is 02:00 in Berlin. The file needs its own
    // name because path is converted once more below.
    const std::string summer =
        converter.Write(kLinkTypeLapd, {{Octets(kUa), 1782000000, 5}}, "summer.pcap");
    // Only the beginning is compared, since path holds two frames and the expected text is built
    // for the first one.
    EXPECT_EQ(converter.Convert(path).substr(0, 50),
              FrameBlock(OtherHeader(1, "22.12.2026 14:02:41.004999", ""), kSabme).substr(0, 50));
    EXPECT_EQ(converter.Convert(summer),
              FrameBlock(OtherHeader(1, "21.06.2026 02:00:00.000005", ""), kUa));
#endif
}

// Out-of-range stamps as Wireshark reads them: pcap fields unsigned, a fraction of a second
// or more carried over; pcapng seconds signed, in the interface's units and offset.
TEST(CaptureReader, StampsOutOfTheUsualRange) {
    CaptureConverter converter;
    const std::string f = Octets(kSabme);
    // The seconds 0x80000000 would be negative if read as signed, and have to give 2038 instead.
    // In the last record 4294000000 microseconds carry 4294 seconds, and 3 + 4294 = 4297 seconds
    // is 01:11:37.
    const std::string pcap = converter.dir.Write(
        "range.pcap",
        PcapBytes(
            0xA1B2C3D4, kLinkTypeLapd,
            {{0x80000000u, 5, f}, {0xFFFFFFFFu, 5, f}, {2, 1000000, f}, {3, 4294000000u, f}}));
    PcapngBuilder ng;
    ng.Section().Interface(kLinkTypeLapd, ng.TimeResolution(0));
    // The units here are whole seconds. All bits set is -1, one second before 1970, while the
    // largest positive value lies beyond what can be shown as a date, and the header says so
    // instead of the conversion failing.
    ng.Packet(0, 0xFFFFFFFFFFFFFFFFull, f).Packet(0, 0x7FFFFFFFFFFFFFFFull, f);
    // A new section starts its interface numbers again at 0. The offset is in seconds: -100 + 0.25
    // gives 23:58:20.250000 on the last day of 1969.
    ng.Section().Interface(kLinkTypeLapd, ng.TimeOffset(-100)).Packet(0, 250000, f);
    // The high bit of the resolution selects powers of two, so 0x94 means units of 1/2^20 second.
    // 5 << 20 is five seconds and 1 << 19 half a second, together 5.5.
    ng.Section(true)
        .Interface(kLinkTypeLapd, ng.TimeResolution(0x94))
        .Packet(0, 5 << 20 | 1 << 19, f);
    // 1999999999 nanoseconds have to give 1.999999; rounding would turn them into 2.000000.
    ng.Section().Interface(kLinkTypeLapd, ng.TimeResolution(9)).Packet(0, 1999999999, f);
    const std::string pcapng = converter.dir.Write("range.pcapng", ng.Bytes());
    EXPECT_EQ(converter.Convert(pcap),
              FrameBlock(OtherHeader(1, "19.01.2038 03:14:08.000005", ""), kSabme) +
                  FrameBlock(OtherHeader(2, "07.02.2106 06:28:15.000005", ""), kSabme) +
                  FrameBlock(OtherHeader(3, "01.01.1970 00:00:03.000000", ""), kSabme) +
                  FrameBlock(OtherHeader(4, "01.01.1970 01:11:37.000000", ""), kSabme));
    EXPECT_EQ(converter.Convert(pcapng),
              FrameBlock(OtherHeader(1, "31.12.1969 23:59:59.000000", ""), kSabme) +
                  FrameBlock(OtherHeader(2, "not representable", ""), kSabme) +
                  FrameBlock(OtherHeader(3, "31.12.1969 23:58:20.250000", ""), kSabme) +
                  FrameBlock(OtherHeader(4, "01.01.1970 00:00:05.500000", ""), kSabme) +
                  FrameBlock(OtherHeader(5, "01.01.1970 00:00:01.999999", ""), kSabme));
}

TEST(CaptureReader, LinuxLapdDirectionFromPacketTypeAndSide) {
    // The direction depends on both fields. Type 4 is "send" on the user side but "receive" on the
    // network side, and type 0 the other way round; type 1 counts like type 0, and type 3 gives no
    // direction.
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
        // A fresh converter for each row, so that every capture has a folder, an engine and an
        // output of its own.
        CaptureConverter converter;
        const std::string path = converter.Write(
            kLinkTypeLinuxLapd,
            {{LinuxLapdPacket(c.packetType, c.weAreNetwork, Octets(kSabme)), 0, 0}});
        EXPECT_EQ(converter.Convert(path),
                  FrameBlock(OtherHeader(1, "01.01.1970 00:00:00.000000", c.direction), kSabme))
            << c.packetType << " " << c.weAreNetwork;
    }
}

// Wireshark's own files: several sections of either byte order, interfaces of several link
// types (only LAPD ones read), the direction in the packet flags, simple and obsolete blocks.
TEST(CaptureReader, PcapngSectionsInterfacesAndFlags) {
    CaptureConverter converter;
    PcapngBuilder ng;
    // Interface 1 is LAPD in this section and Ethernet in the next one. A reader that kept the
    // interfaces of the first section would decode the wrong packets below.
    ng.Section().Interface(kEthernet).Interface(kLinkTypeLapd);
    ng.Packet(0, 1000000, std::string(14, '\0'));
    ng.Packet(1, 2000000, Octets(kSabme), kInbound).Statistics();
    ng.Packet(1, 3000000, Octets(kUa), kOutbound);
    ng.Section(true).Interface(kLinkTypeLapd).Interface(kEthernet).Interface(kLinkTypeLinuxLapd);
    // The pseudo-header says "send" (type 4, user side) and the flags say inbound; the expected
    // block shows that the pseudo-header wins.
    ng.Packet(2, 4000000, LinuxLapdPacket(4, false, Octets(kSabme)), kInbound);  // header first
    // With the packet on interface 0 of the first section these make the three skipped Ethernet
    // packets, which are counted across sections into one note.
    ng.Packet(1, 5000000, std::string(20, '\0')).Packet(1, 5000000, std::string(20, '\0'));
    // The flags are present but their two lowest bits are 0, so the direction stays empty rather
    // than being taken from the mere presence of flags.
    ng.Packet(0, 6000000, Octets(kUa), 0x00010000);  // flags without a direction
    ng.ObsoletePacket(0, 7000000, Octets(kSabme), kInbound);
    ng.SimplePacket(Octets("01 03 73"));  // interface 0 of the section, no stamp
    const std::string path = converter.dir.Write("w.pcapng", ng.Bytes());
    EXPECT_EQ(converter.Convert(path),
              FrameBlock(OtherHeader(1, "01.01.1970 00:00:02.000000", "receive"), kSabme) +
                  FrameBlock(OtherHeader(2, "01.01.1970 00:00:03.000000", "send"), kUa) +
                  FrameBlock(OtherHeader(3, "01.01.1970 00:00:04.000000", "send"), kSabme) +
                  FrameBlock(OtherHeader(4, "01.01.1970 00:00:06.000000", ""), kUa) +
                  FrameBlock(OtherHeader(5, "01.01.1970 00:00:07.000000", "receive"), kSabme) +
                  FrameBlock(OtherHeader(6, "", ""), "01 03 73"));
    // Result and progress count the six LAPD packets and leave out the three that were skipped.
    // Both are read before the conversions below replace them.
    EXPECT_EQ(converter.result.framesFound, 6);
    EXPECT_EQ(converter.result.notes,
              std::vector<std::string>{"3 packets of link type 1 (EN10MB) skipped: not LAPD"});
    EXPECT_EQ(converter.host.last.total, 6);  // the LAPD packets
    // Convert returns a copy of the output, so the two runs can share one converter, whichever of
    // them is evaluated first.
    EXPECT_EQ(converter.Convert(path, 4), converter.Convert(path, 1));
}

TEST(CaptureReader, ModifiedAndBigEndianPcap) {
    CaptureConverter converter;
    const std::string modified = converter.dir.Write(
        "m.pcap", PcapBytes(0xA1B2CD34, kLinkTypeLapd, {{1, 2, Octets(kSabme)}}));
    // This magic marks nanosecond stamps, so the fraction of 2000 is 2 microseconds and has to
    // give the same stamp as the fraction of 2 in the other file.
    const std::string big = converter.dir.Write(
        "b.pcap", PcapBytes(0xA1B23C4D, kLinkTypeLapd, {{1, 2000, Octets(kUa)}}, true));
    EXPECT_EQ(converter.Convert(modified),
              FrameBlock(OtherHeader(1, "01.01.1970 00:00:01.000002", ""), kSabme));
    EXPECT_EQ(converter.Convert(big),
              FrameBlock(OtherHeader(1, "01.01.1970 00:00:01.000002", ""), kUa));
}

// A frame holds at most 264 octets (a Q.921 I frame); what the capture or the reader cut is
// said under the dump, and a whole frame gets no such line.
TEST(CaptureReader, CutFramesSaySo) {
    CaptureConverter converter;
    std::string longest;
    for (int i = 0; i < 264; ++i) longest += "a5 ";
    const std::string longer = longest + "5a 5a ";
    PcapngBuilder ng;
    ng.Section().Interface(kLinkTypeLapd);
    // 264 octets fit exactly and get no note, 266 are cut by the reader, and the third packet
    // holds 3 octets of a frame that had 40 on the line. The empty braces leave its flags at their
    // default.
    ng.Packet(0, 0, Octets(longest))
        .Packet(0, 0, Octets(longer))
        .Packet(0, 0, Octets(kSabme), {}, 40);
    const std::string path = converter.dir.Write("cut.pcapng", ng.Bytes());
    auto block = [&](int number, const std::string& octets, const std::string& note) {
        std::string text =
            FrameBlock(OtherHeader(number, "01.01.1970 00:00:00.000000", ""), octets);
        // The note goes in front of the block's last two characters, its closing line end, so that
        // it stands under the dump but still inside the block.
        if (!note.empty()) text.insert(text.size() - 2, note + "\r\n");
        return text;
    };
    const std::string expected =
        block(1, longest, "") +
        block(2, longest,
              "cut: the capture holds 266 octets, a Q.921 frame at most 264; the first 264 are "
              "decoded") +
        block(3, kSabme, "cut: the capture holds 3 of the frame's 40 octets");
    EXPECT_EQ(converter.Convert(path), expected);
    EXPECT_EQ(converter.Convert(path, 3), expected);

    // A LINUX_LAPD packet shorter than its pseudo-header carries neither direction nor frame.
    converter.host.captions.clear();
    const std::string linuxLapd = converter.Write(
        kLinkTypeLinuxLapd, {{std::string(10, '\0'), 0, 0},
                             {LinuxLapdPacket(0, false, Octets(kRr)), 0, 0},  // RR: dropped
                             {LinuxLapdPacket(4, false, Octets(kUa)), 0, 0}});
    // The ten-octet packet still gives a block, without direction or octets. The RR takes no frame
    // number, so the UA behind it is frame 2, but it does count as a packet, so the captions run
    // to 3.
    EXPECT_EQ(converter.Convert(linuxLapd),
              FrameBlock(OtherHeader(1, "01.01.1970 00:00:00.000000", ""), "") +
                  FrameBlock(OtherHeader(2, "01.01.1970 00:00:00.000000", "send"), kUa));
    EXPECT_EQ(converter.host.captions, std::vector<std::string>({"1", "2", "3"}));
}

// The scripts' checkframe( tests see each frame's direction and whether it was cut, on one
// thread and on several (batches of one frame, then two).
TEST(CaptureReader, TheScriptsLearnTheDirectionAndTheCutOfEachFrame) {
    CaptureConverter converter;
    converter.dir.Write("ScriptFiles/StartScript.txt",
                        "checkframe(receive)\r\n(\r\nannotation  received\r\n)\r\n"
                        "checkframe(send)\r\n(\r\nannotation  sent\r\n)\r\n"
                        "checkframe()\r\n(\r\nannotation  no direction\r\n)\r\n"
                        "checkframe(cut)\r\n(\r\nannotation  cut\r\n)\r\n");
    std::string longer;
    for (int i = 0; i < 265; ++i) longer += "a5 ";
    PcapngBuilder ng;
    ng.Section().Interface(kLinkTypeLapd);
    ng.Packet(0, 0, Octets(kSabme), kInbound)
        .Packet(0, 0, Octets(kUa), kOutbound, 40)  // the snap length cut it
        .Packet(0, 0, Octets(longer))              // longer than a Q.921 frame
        .Packet(0, 0, Octets(kSabme), kOutbound);
    const std::string path = converter.dir.Write("facts.pcapng", ng.Bytes());
    // The output on one thread is both taken apart below and the reference for the run with three
    // jobs at the end.
    const std::string decode = converter.Convert(path);
    // Each frame's block and what the scripts wrote behind it.
    std::vector<std::string> frames;
    // Cuts the text at the headers. The search for the next one includes the line end in front of
    // it, so it cannot match the header at start itself; next + 2 then steps over that line end.
    // For the last frame npos passes through as the length and takes the rest of the text.
    size_t start = decode.find("_____[ ");
    while (start != std::string::npos) {
        const size_t next = decode.find("\r\n_____[ ", start);
        frames.push_back(decode.substr(start, next == std::string::npos ? next : next - start));
        start = next == std::string::npos ? next : next + 2;
    }
    // Frame 2 is cut by the capture (3 of 40 octets) and frame 3 by the reader (265 octets, one
    // over the limit); both have to meet checkframe(cut).
    const std::vector<std::vector<std::string>> expected = {
        {"received"}, {"sent", "cut"}, {"no direction", "cut"}, {"sent"}};
    // Stops the test if the numbers differ, because expected is indexed by frame below.
    ASSERT_EQ(frames.size(), expected.size());
    const std::vector<std::string> all = {"received", "sent", "no direction", "cut"};
    // Each word is looked for in each frame, so an annotation that should not be there fails as
    // well as one that is absent.
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const std::string& word : all) {
            const bool wanted =
                std::find(expected[i].begin(), expected[i].end(), word) != expected[i].end();
            EXPECT_EQ(frames[i].find("  " + word + "\r\n") != std::string::npos, wanted)
                << "frame " << i + 1 << ": " << word;
        }
    }
    EXPECT_EQ(converter.Convert(path, 3), decode);
}

TEST(CaptureReader, CapturesWithoutLapdAreRefused) {
    CaptureConverter converter;
    const std::string ethernet = converter.Write(kEthernet, {{Octets(kSabme), 0, 0}}, "e.pcap");
    // A link type libpcap has no name for: patched into the file header.
    std::string bytes =
        test::ReadFileBytes(converter.Write(kEthernet, {{Octets(kSabme), 0, 0}}, "u"));
    // The link type starts at octet 20 of the file header, low octet first. 4000 is 0x0FA0, so
    // octet 20 becomes a0 and octet 21 becomes 0f; the upper two octets are already 0.
    bytes[20] = static_cast<char>(4000 & 0xFF);
    bytes[21] = static_cast<char>(4000 >> 8);
    const std::string unknown = converter.dir.Write("u.pcap", bytes);
    PcapngBuilder ng;
    // The packet is on the Ethernet interface, but the message has to name link type 105, that of
    // the first interface.
    ng.Section().Interface(105).Interface(kEthernet).Packet(1, 0, Octets(kSabme));
    const std::string wireless = converter.dir.Write("w.pcapng", ng.Bytes());
    const std::pair<std::string, std::string> cases[] = {
        {ethernet, "link type 1 (EN10MB) is not LAPD"},
        {unknown, "link type 4000 is not LAPD"},
        {wireless, "link type 105 (IEEE802_11) is not LAPD"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            converter.Convert(path);
            // Without this line a conversion that raised no error would skip the catch and leave
            // the message unchecked.
            ADD_FAILURE() << path << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot read file '" + path + "': " + reason);
        }
        EXPECT_EQ(converter.output.bytes, "");
    }
}

TEST(CaptureReader, DamagedCapturesKeepTheFramesBeforeTheDamage) {
    CaptureConverter converter;
    // Three records of 16 header octets and 3 frame octets behind a 24-octet file header, 81
    // octets in all. The offsets in the cases below rest on these sizes.
    const std::string whole = converter.Write(
        kLinkTypeLapd, {{Octets(kSabme), 0, 0}, {Octets(kUa), 1, 0}, {Octets(kSabme), 2, 0}});
    const std::string bytes = test::ReadFileBytes(whole);
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
        std::string kept;
    };
    const std::string first = FrameBlock(OtherHeader(1, "01.01.1970 00:00:00.000000", ""), kSabme);
    const std::string second = FrameBlock(OtherHeader(2, "01.01.1970 00:00:01.000000", ""), kUa);
    // A section header of 28 octets and an interface block. Cut at 40, the file keeps the 8-octet
    // head of the interface block and 4 of the 12 octets that follow it.
    const std::string ng = PcapngBuilder().Section().Interface(kLinkTypeLapd).Bytes();
    std::string tooLong = bytes.substr(0, 24 + 16);
    // The captured length is at octet 8 of the record header, low octet first. Octet 8 set to 01
    // and octet 10 to 04 make 0x00040001, which is 262145, one more than the maximum.
    tooLong[24 + 8] = 0x01;
    tooLong[24 + 10] = 0x04;  // a captured length of 262145
    // Each kept text holds just the frames that were complete in front of the damage: 24 + 19 + 8
    // octets contain the first record and half of the second one's header, so only the first frame
    // comes out.
    const Case cases[] = {
        {"cut-in-packet.pcap", bytes.substr(0, bytes.size() - 1),
         "truncated dump file; tried to read 3 captured bytes, only got 2", first + second},
        {"cut-in-record.pcap", bytes.substr(0, 24 + 19 + 8),
         "truncated dump file; tried to read 16 header bytes, only got 8", first},
        {"cut-in-file-header.pcap", bytes.substr(0, 10),
         "truncated dump file; tried to read 24 file header bytes, only got 10", ""},
        {"too-long.pcap", tooLong,
         "invalid packet capture length 262145, bigger than maximum of 262144", ""},
        {"cut-in-block.pcapng", ng.substr(0, 40),
         "truncated pcapng dump file; tried to read 12 bytes, only got 4", ""},
        {"cut-in-block-header.pcapng", ng + std::string("\x06\0\0", 3),
         "truncated pcapng dump file; tried to read 8 bytes, only got 3", ""},
        {"no-interface.pcapng",
         PcapngBuilder()
             .Section()
             .Interface(kLinkTypeLapd)
             .Packet(0, 0, Octets(kSabme))
             .Packet(1, 0, Octets(kUa))
             .Bytes(),
         "a packet arrived on interface 1, but there's no Interface Description Block for that "
         "interface",
         first},
        {"odd-block.pcapng", ng + std::string("\x06\0\0\0\x0e\0\0\0", 8),
         "block in pcapng dump file has a length of 14 that is not a multiple of 4", ""},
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
        // The frames written before the error must still be in the output, and nothing of the
        // damaged packet may follow them.
        EXPECT_EQ(converter.output.bytes, c.kept) << c.name;
    }
}

TEST(CaptureReader, OnlyCaptureMagicNumbersSelectTheReader) {
    struct Case {
        std::string start;
        bool capture;
    };
    // Four octets decide for pcap, in either byte order. A pcapng file needs twelve, block type,
    // length and byte-order magic, so the same start with eleven is refused. The strings have
    // explicit lengths because some of them contain NULs.
    const Case cases[] = {
        {std::string("\xd4\xc3\xb2\xa1", 4), true},
        {std::string("\xa1\xb2\xc3\xd4", 4), true},
        {std::string("\x4d\x3c\xb2\xa1", 4), true},
        {std::string("\xa1\xb2\x3c\x4d", 4), true},
        {std::string("\x34\xcd\xb2\xa1", 4), true},  // modified pcap
        {std::string("\xa1\xb2\xcd\x34", 4), true},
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
