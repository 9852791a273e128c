/*
 * Fills a FrameFieldTable from frame summaries and reads the fields back, by name with Field and
 * as a list through FieldsOf. Rows count from 0 in the order of Append. The tests pin down which
 * fields are left out, how long a value may be, how many names fit and how little memory repeated
 * values may take.
 */
#include "calls/frame_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace linkscribe {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Copies the names and texts out of the views the callback gets, so the result owns its strings.
// Unlike Field, it tells a field kept with an empty value from a missing one.
Fields FieldsOf(const FrameFieldTable& table, std::size_t row) {
    Fields fields;
    table.ForEachField(row, [&](std::string_view name, std::string_view text) {
        fields.emplace_back(name, text);
    });
    return fields;
}

TEST(FrameFieldTable, KeepsTheFieldsTheTableOfFramesDoesNotShowInTheirOrder) {
    FrameSummary setup;
    setup.Fields = {{"frame", "command"}, {"command", "user->network"},
                    {"tei", "65"},        {"call reference", "5"},
                    {"flag", "0"},        {"message", "SETUP"},
                    {"calling", "4711"},  {"called", ""}};
    FrameSummary sabme;
    // Both fields are ones the table leaves out, so this row exists but lists nothing.
    sabme.Fields = {{"frame", "command"}, {"tei", "65"}};
    FrameFieldTable table;
    table.Append(setup);
    table.Append(sabme);
    table.Append(FrameSummary{});
    ASSERT_EQ(table.Size(), 3u);
    EXPECT_EQ(FieldsOf(table, 0),
              (Fields{{"flag", "0"}, {"message", "SETUP"}, {"calling", "4711"}, {"called", ""}}));
    EXPECT_EQ(table.Field(0, "calling"), "4711");
    EXPECT_EQ(table.Field(0, "tei"), "");  // the table's column
    EXPECT_EQ(table.Field(0, "cause"), "");
    EXPECT_TRUE(FieldsOf(table, 1).empty());
    EXPECT_TRUE(FieldsOf(table, 2).empty());
    EXPECT_EQ(table.Field(7, "message"), "");  // no such row
}

// Values kept once per name as far as the room for them goes, the others in the row; long
// ones cut; rows over many blocks.
TEST(FrameFieldTable, EveryValueReadsBackHoweverItIsKept) {
    FrameFieldTable table;
    constexpr int kRows = 20000;
    for (int i = 0; i < kRows; ++i) {
        FrameSummary summary;
        summary.Fields = {
            {"message", i % 2 ? "CONNECT" : "RELEASE COMPLETE"},
            {"calling", std::to_string(1000000 + i)},
            {"cause", i % 7 ? "" : std::string(300, static_cast<char>('a' + i % 26))}};
        table.Append(summary);
    }
    for (int i = 0; i < kRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        ASSERT_EQ(table.Field(row, "message"), i % 2 ? "CONNECT" : "RELEASE COMPLETE") << i;
        ASSERT_EQ(table.Field(row, "calling"), std::to_string(1000000 + i)) << i;
        ASSERT_EQ(table.Field(row, "cause"),
                  i % 7 ? "" : std::string(254, static_cast<char>('a' + i % 26)))
            << i;
    }
    // Far less than the texts themselves with a record each.
    EXPECT_LT(table.BytesHeld(), std::size_t{kRows} * 40);
}

// The first 255 different names get a place, f0 to f254. Fields with later names show up in
// neither way of reading.
TEST(FrameFieldTable, NamesBeyondTheKeptOnesAreDropped) {
    FrameFieldTable table;
    FrameSummary summary;
    for (int i = 0; i < 300; ++i) summary.Fields.emplace_back("f" + std::to_string(i), "x");
    table.Append(summary);
    EXPECT_EQ(table.Field(0, "f254"), "x");
    EXPECT_EQ(table.Field(0, "f255"), "");
    EXPECT_EQ(FieldsOf(table, 0).size(), 255u);
}

}  // namespace
}  // namespace linkscribe
