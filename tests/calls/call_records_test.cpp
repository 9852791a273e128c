/*
 * Checks how calls and interface reports are written out as text blocks, JSON lines and CSV lines.
 * The text and JSON tests compare whole outputs with literal strings, so a change of spacing,
 * field order or line ending fails them. The CSV test parses its output back and looks cells up by
 * header name, which leaves the order of columns free. One richly filled call feeds both the text
 * and the CSV test, so a value changed there has to be changed in both expectations.
 */
#include "calls/call_records.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/string_sink.h"

namespace linkscribe {
namespace {

// Turns a Latin-1 byte from 0x80 up into its two UTF-8 bytes: 0xe4 gives 0xc3 0xa4. ASCII needs no
// second byte and must not come through here; the strings in these tests are ASCII and are
// expected back unchanged.
void AppendLatin1(std::string& out, unsigned char byte) {
    // For 0x80 to 0xff the shift leaves 2 or 3, so the lead byte is 0xc2 or 0xc3; the low six bits
    // follow in the second byte.
    out.push_back(static_cast<char>(0xc0 | (byte >> 6)));
    out.push_back(static_cast<char>(0x80 | (byte & 0x3f)));
}

// A call with nearly every part filled. The frame numbers in the causes refer to entries of the
// message list: 22 is the DISCONNECT and 24 the RELEASE.
Call RichCall() {
    Call call;
    call.number = 2;
    call.interface = {1, 2};
    call.tei = "64";
    call.callReference = "1";
    call.originator = Party::kUser;
    call.firstTime = "09:14:03.50";
    call.lastTime = "09:14:52.09";
    call.calling = "4711";
    call.called = "0301234567";
    call.connected = "4832";
    // Each entry holds frame, message name, side and whether it is a repetition. The second SETUP
    // has the last one set, which the text shows as "SETUP (6, again)".
    call.messages = {
        {5, "SETUP", Party::kUser, false},       {6, "SETUP", Party::kUser, true},
        {8, "CONNECT", Party::kNetwork, false},  {22, "DISCONNECT", Party::kUser, false},
        {24, "RELEASE", Party::kNetwork, false}, {26, "RELEASE COMPLETE", Party::kUser, false}};
    call.cause = CallCause{"16 normal call clearing", "user", "DISCONNECT", 22, Party::kUser};
    // The location is empty here, unlike in the main cause, so the text line for it ends after the
    // side.
    call.otherCauses = {{"31 normal, unspecified", "", "RELEASE", 24, Party::kNetwork}};
    call.charge = {"AOC-E 2.75 EUR", "AOC-E", "2.75", "EUR", "", "", 24};
    call.tariff = "AOC-S 0.10 EUR per minute";
    call.outcome = CallOutcome::kAnswered;
    // Times are in microseconds and -1 means not known; the last number is how many decimals to
    // print. 130000 with 2 decimals becomes 0.13 s, and the unknown second time is left out of the
    // timing line.
    call.timings = {130000, -1, 5460000, 43050000, 2};
    call.problems = {{ProblemKind::kRetransmission,
                      "I frame N(S)=0 from the user side sent again (frames 5, 6)",
                      {5, 6}}};
    call.ended = true;
    return call;
}

// Writes a full call and a sparse one to the same output. Parts the sparse call lacks, such as
// TEI, times, numbers and cause, leave no empty lines or labels behind.
TEST(CallRecords, ACallAsABlockOfText) {
    Call open;
    open.number = 3;
    open.callReference = "9";
    open.flag = '1';
    open.messages = {{19, "STATUS", Party::kUnknown, false}};
    open.outcome = CallOutcome::kNotEnded;
    open.problems = {
        {ProblemKind::kNotEnded, "not ended: no RELEASE COMPLETE after frame 19", {19}}};
    // Counts problems beyond those in the list; it adds the line "and 2 more problems" after the
    // one that is spelled out.
    open.problemsLeftOut = 2;
    test::StringSink sink;
    TextFileWriter output(sink);
    WriteCallText(RichCall(), {"t.trc", true}, output);
    WriteCallText(open, {"t.trc", false}, output);
    // The writer is closed before the sink is read, so the comparison does not depend on when the
    // writer hands its bytes on.
    output.Close();
    // Lines end in CR LF and an empty line closes each block. The messages form one output line,
    // though the literal is split for width.
    EXPECT_EQ(
        sink.bytes,
        "call 2  card 1 port 2  TEI 64  CR 1  chosen by the user side\r\n"
        "  time 09:14:03.50 to 09:14:52.09\r\n"
        "  calling 4711\r\n"
        "  called 0301234567\r\n"
        "  connected 4832\r\n"
        "  outcome answered\r\n"
        "  timing response 0.13 s, answer 5.46 s, duration 43.05 s\r\n"
        "  messages SETUP (5), SETUP (6, again), CONNECT (8), DISCONNECT (22), RELEASE (24), "
        "RELEASE COMPLETE (26)\r\n"
        "  cause 16 normal call clearing, in DISCONNECT (22) from the user side, location user\r\n"
        "  also cause 31 normal, unspecified, in RELEASE (24) from the network side\r\n"
        "  charging AOC-E 2.75 EUR\r\n"
        "  tariff AOC-S 0.10 EUR per minute\r\n"
        "  problem I frame N(S)=0 from the user side sent again (frames 5, 6)\r\n"
        "\r\n"
        "call 3  CR 9  flag 1  (not ended)\r\n"
        "  outcome not ended\r\n"
        "  messages STATUS (19)\r\n"
        "  problem not ended: no RELEASE COMPLETE after frame 19\r\n"
        "  and 2 more problems\r\n"
        "\r\n");
}

// The flag in the trace label decides whether card and port are named: the same report is headed
// "interface card 1 port 1" with it and plain "interface" without.
TEST(CallRecords, AnInterfaceAsABlockOfText) {
    InterfaceReport report;
    report.interface = {1, 1};
    // After the message come TEI and call reference, in that order. Reference "0" is written as
    // global and "dummy" as dummy, and a kSend event reads "sent" instead of naming a side.
    report.events = {{3, "RESTART", "0", "0", Party::kNetwork, ""},
                     {4, "FACILITY", "64", "dummy", Party::kSend, "16 normal call clearing"}};
    report.eventsLeftOut = 7;
    report.problems = {{ProblemKind::kFrameReject, "FRMR from the network side (frame 9)", {9}}};
    test::StringSink sink;
    TextFileWriter output(sink);
    WriteInterfaceText(report, {"t.trc", true}, output);
    WriteInterfaceText(report, {"t.log", false}, output);
    output.Close();
    const std::string body =
        "  event RESTART (3), global call reference, TEI 0, from the network side\r\n"
        "  event FACILITY (4), dummy call reference, TEI 64, sent, cause 16 normal call "
        "clearing\r\n"
        "  and 7 more events\r\n"
        "  problem FRMR from the network side (frame 9)\r\n"
        "\r\n";
    EXPECT_EQ(sink.bytes, "interface card 1 port 1\r\n" + body + "interface\r\n" + body);
}

// Absent values lose their keys: the times of -1, the empty cause location and the empty charging
// amount do not appear. The list of other causes is written even when empty, and "repeated"
// appears only on the message that has it set.
TEST(CallRecords, ACallAsJson) {
    Call call;
    call.number = 1;
    call.tei = "127";
    call.callReference = "0x7f01";
    call.originator = Party::kNetwork;
    call.messages = {{5, "SETUP", Party::kNetwork, false}, {6, "SETUP", Party::kNetwork, true}};
    call.cause =
        CallCause{"1 unallocated (unassigned) number", "", "DISCONNECT", 7, Party::kNetwork};
    call.outcome = CallOutcome::kRejected;
    // With 3 decimals, 30000 microseconds are written as 0.030; the trailing zero is kept.
    call.timings = {30000, -1, -1, -1, 3};
    call.charge = {"AOC-D 12 units", "AOC-D", "", "", "12", "", 6};
    call.problems = {{ProblemKind::kTimerExpiry, "SETUP again", {5, 6}}};
    // The cause string is split at its first space into the number 1 and the text. The TEI and the
    // charging units come out as bare numbers, the call reference 0x7f01 as a string.
    EXPECT_EQ(CallJsonLine(call, {"x.log", false}, AppendLatin1),
              "{\"record\":\"call\",\"trace\":\"x.log\",\"call\":1,\"tei\":127,"
              "\"call_reference\":\"0x7f01\",\"chosen_by\":\"network\",\"outcome\":\"rejected\","
              "\"response_s\":0.030,\"cause\":{\"cause\":1,\"text\":\"unallocated (unassigned) "
              "number\",\"message\":\"DISCONNECT\",\"frame\":7,\"side\":\"network\"},"
              "\"other_causes\":[],\"charging\":\"AOC-D 12 units\",\"charging_kind\":\"AOC-D\","
              "\"charging_units\":12,\"messages\":[{\"frame\":5,\"message\":\"SETUP\",\"side\":"
              "\"network\"},{\"frame\":6,\"message\":\"SETUP\",\"side\":\"network\",\"repeated\":"
              "true}],\"problems\":[{\"kind\":\"timer expiry\",\"text\":\"SETUP again\","
              "\"frames\":[5,6]}],\"ended\":false}");
}

// RFC 4180: records of fields, quoted ones with doubled quotes and line breaks inside.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Starts with one record of one empty field, so that back().back() is valid from the first
    // character on.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Taken anew for each character, because adding a field or record can move the strings and
        // leave an older reference dangling.
        std::string& field = records.back().back();
        if (quoted) {
            // Must be tested before the closing quote: inside quotes, two in a row stand for one
            // character and do not end the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            // A line break at the very end opens no further record, so three lines ending in CR LF
            // give three records, not four.
            if (i + 1 < text.size()) records.emplace_back(1);
        } else {
            field.push_back(c);
        }
    }
    return records;
}

// Puts a call and an interface under the shared header and checks that both rows fill the same
// columns.
TEST(CallRecords, CallsAndInterfacesAsCsvUnderOneHeader) {
    InterfaceReport report;
    report.interface = {1, 2};
    report.events = {{3, "RESTART", "0", "0", Party::kNetwork, ""}};
    report.problems = {{ProblemKind::kTeiRemoved, "TEI 65 removed (frame 4)", {4}}};
    Call rich = RichCall();
    // Quotes, a comma and a line break in one value, so it reads back intact only if the field is
    // quoted and its quotes doubled.
    rich.calling = "\"47\",\r\n11";
    const TraceLabel trace{"t.trc", true};
    // The header and the line functions supply no line end of their own, so it is added after
    // each.
    const std::string text = std::string(kCallCsvHeader) + "\r\n" +
                             CallCsvLine(rich, trace, AppendLatin1) + "\r\n" +
                             InterfaceCsvLine(report, trace, AppendLatin1) + "\r\n";
    const auto records = ParseCsv(text);
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::string>& header = records[0];
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        // An assertion rather than an expectation, since the loop below indexes the record by the
        // header's length.
        ASSERT_EQ(records[r].size(), header.size()) << r;
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = records[r][i];
        rows.push_back(row);
    }
    EXPECT_EQ(rows[0]["record"], "call");
    EXPECT_EQ(rows[0]["card"], "1");
    EXPECT_EQ(rows[0]["port"], "2");
    EXPECT_EQ(rows[0]["calling"], "\"47\",\r\n11");
    EXPECT_EQ(rows[0]["outcome"], "answered");
    EXPECT_EQ(rows[0]["answer_s"], "5.46");
    // The unknown time of -1 leaves its cell empty, where a zero would read as a measured value.
    EXPECT_EQ(rows[0]["alerting_s"], "");
    EXPECT_EQ(rows[0]["cause"], "16");
    EXPECT_EQ(rows[0]["cause_text"], "normal call clearing");
    EXPECT_EQ(rows[0]["cause_side"], "user");
    EXPECT_EQ(rows[0]["charging_amount"], "2.75");
    EXPECT_EQ(rows[0]["ended"], "yes");
    EXPECT_EQ(rows[1]["record"], "interface");
    EXPECT_EQ(rows[1]["port"], "2");
    // The events of an interface go into the column that holds the messages of a call.
    EXPECT_EQ(rows[1]["messages"], "RESTART (3)");
    EXPECT_EQ(rows[1]["problems"], "TEI 65 removed (frame 4)");
    EXPECT_EQ(rows[1]["outcome"], "");
}

}  // namespace
}  // namespace linkscribe
