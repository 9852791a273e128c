/*
 * Fills a FrameTable row by row and reads back the columns, the interface and the header offset.
 * Rows are indexes from 0 and separate from frame numbers, which may have gaps; RowAt and
 * RowOfNumber lead from an offset or a number back to a row. Further tests cover texts over the
 * length limits, more directions than are kept once each, and searches that find nothing.
 */
#include "calls/frame_table.h"

#include <gtest/gtest.h>

#include <string>

#include "calls/frame_list.h"

namespace linkscribe {
namespace {

// Odd numbers are received and even ones sent, which the tests on directions rely on. The record
// points to the caller's summary, which must live until the record has been used.
FrameRecord Frame(std::int32_t number, std::uint64_t offset, const FrameSummary& summary) {
    FrameRecord frame;
    frame.number = number;
    frame.headerOffset = offset;
    frame.timeText = "10:11:12.34";
    frame.directionWord = number % 2 == 0 ? "send" : "receive";
    frame.summary = &summary;
    return frame;
}

TEST(FrameTable, KeepsEachColumnsTextAsTheLineShowsIt) {
    FrameSummary call;
    call.Text = "I N(S)=2 N(R)=1  CR orig 5  SETUP";
    call.Fields = {
        {"frame", "command"}, {"command", "user->network"}, {"tei", "65"}, {"call reference", "5"}};
    FrameSummary bare;  // no summary lines at all
    FrameTable table;
    FrameRecord empty = Frame(1, 0, bare);
    empty.timeText = empty.directionWord = {};
    table.Append(empty);  // no text at all, and as the first row
    FrameRecord onPort = Frame(3, 2, call);
    onPort.cardNumber = 2;
    onPort.portNumber = 7;
    table.Append(onPort);
    table.Append(Frame(4, 900, bare));
    ASSERT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Text(0, FrameColumn::kDirection), "");
    EXPECT_EQ(table.Text(0, FrameColumn::kSummary), "");
    EXPECT_EQ(table.Number(1), 3);
    EXPECT_EQ(table.HeaderOffset(2), 900u);
    EXPECT_EQ(table.Text(1, FrameColumn::kTime), "10:11:12.34");
    // The direction column joins the word and the side with the two spaces of the line; without a
    // side, as in row 2, the word stands alone.
    EXPECT_EQ(table.Text(1, FrameColumn::kDirection), "receive  user->network");
    EXPECT_EQ(table.Text(1, FrameColumn::kTei), "65");
    EXPECT_EQ(table.Text(1, FrameColumn::kCallReference), "5");
    EXPECT_EQ(table.Text(1, FrameColumn::kSummary), call.Text);
    EXPECT_EQ(table.Text(2, FrameColumn::kDirection), "send");
    EXPECT_EQ(table.Text(2, FrameColumn::kTei), "");
    EXPECT_EQ(table.Text(2, FrameColumn::kSummary), "");
    EXPECT_EQ(table.Interface(1), (InterfaceId{2, 7}));
    EXPECT_EQ(table.Interface(2), (InterfaceId{0, 0}));
    // The columns make the frame's line.
    EXPECT_EQ(FrameListLine(onPort, true),
              "3  10:11:12.34  receive  user->network  " + InterfaceName(table.Interface(1)) +
                  "  TEI " + std::string(table.Text(1, FrameColumn::kTei)) + "  " +
                  std::string(table.Text(1, FrameColumn::kSummary)));
}

TEST(FrameTable, TextsCutAtTheirLengthFieldAndSpreadOverBlocks) {
    FrameSummary summary;
    summary.Text = std::string(70000, 's');
    summary.Fields = {{"tei", std::string(300, 't')}};
    FrameTable table;
    // More than a block of texts: every row still reads its own.
    for (int i = 0; i < 40; ++i) {
        // Gives neighbouring rows different first letters, so a row that reads another's text is
        // noticed: row 27 has 'b' again, row 28 'c'. The 40 summaries come to about 2.6 million
        // bytes after the cut.
        summary.Text[0] = static_cast<char>('a' + i % 26);
        table.Append(Frame(i + 1, 10 * i, summary));
    }
    for (std::size_t row = 0; row < table.Size(); ++row) {
        const std::string_view text = table.Text(row, FrameColumn::kSummary);
        // 70,000 bytes are cut to 65,535 and the TEI's 300 to 255, each column with its own limit.
        ASSERT_EQ(text.size(), 65535u);
        EXPECT_EQ(text[0], 'a' + row % 26);
        EXPECT_EQ(text.back(), 's');
        EXPECT_EQ(table.Text(row, FrameColumn::kTei), std::string(255, 't'));
    }
}

// Directions are kept once each, as far as there is room; the rest in the rows' own texts.
TEST(FrameTable, EveryDirectionReadsBackBeyondTheKeptOnes) {
    FrameSummary summary;
    summary.Fields = {{"frame", "command"}, {"command", ""}};
    summary.Text = "x";
    FrameTable table;
    for (int i = 0; i < 600; ++i) {
        // Makes 300 different directions, each used twice. As 300 is even, rows i and i + 300 also
        // share the word: rows 5 and 305 both read "send  side 5".
        summary.Fields[1].second = "side " + std::to_string(i % 300);
        table.Append(Frame(i + 1, i, summary));
    }
    for (std::size_t row = 0; row < table.Size(); ++row) {
        EXPECT_EQ(table.Text(row, FrameColumn::kDirection),
                  (row % 2 == 0 ? "receive  side " : "send  side ") + std::to_string(row % 300));
        EXPECT_EQ(table.Text(row, FrameColumn::kSummary), "x");
    }
}

TEST(FrameTable, FindsTheFrameOfAnOffsetAndOfANumber) {
    FrameSummary summary;
    FrameTable table;
    // A search without a result gives the number of rows, which is 0 for an empty table and 3
    // below. Callers must compare with Size() before using the row.
    EXPECT_EQ(table.RowAt(5), 0u);
    for (const auto& [number, offset] : {std::pair{2, 2}, {5, 100}, {9, 250}}) {
        table.Append(Frame(number, offset, summary));
    }
    struct Case {
        std::uint64_t offset;
        std::size_t row;
    };
    // An offset belongs to the last frame whose header starts at or before it: 99 is still in row
    // 0, 100 opens row 1, and the last row reaches on without end. Offsets 0 and 1 lie before the
    // first header and find no row.
    for (const Case c :
         {Case{0, 3}, {1, 3}, {2, 0}, {99, 0}, {100, 1}, {249, 1}, {250, 2}, {1u << 31, 2}}) {
        EXPECT_EQ(table.RowAt(c.offset), c.row) << c.offset;
    }
    // Numbers need an exact match, unlike offsets: 4 lies between frames 2 and 5 and finds no row.
    EXPECT_EQ(table.RowOfNumber(5), 1u);
    EXPECT_EQ(table.RowOfNumber(9), 2u);
    EXPECT_EQ(table.RowOfNumber(4), 3u);
    EXPECT_EQ(table.RowOfNumber(10), 3u);
}

}  // namespace
}  // namespace linkscribe
