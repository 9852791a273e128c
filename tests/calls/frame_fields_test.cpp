#include "calls/frame_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace linkscribe {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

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
    sabme.Fields = {{"frame", "command"}, {"tei", "65"}};
    FrameFieldTable table;
    table.Append(setup);
    table.Append(sabme);
    table.Append(FrameSummary{});
    ASSERT_EQ(table.Size(), 3u);
    EXPECT_EQ(FieldsOf(table, 0),
              (Fields{{"flag", "0"}, {"message", "SETUP"}, {"calling", "4711"}, {"called", ""}}));
    std::string room;
    EXPECT_EQ(table.Field(0, "calling", room), "4711");
    EXPECT_EQ(table.Field(0, "tei", room), "");  // the table's column
    EXPECT_EQ(table.Field(0, "cause", room), "");
    EXPECT_TRUE(FieldsOf(table, 1).empty());
    EXPECT_TRUE(FieldsOf(table, 2).empty());
    EXPECT_EQ(table.Field(7, "message", room), "");  // no such row
}

// Values packed by their patterns, a field set in another order than before, long values cut;
// rows over many blocks and chunks.
TEST(FrameFieldTable, EveryValueReadsBackHoweverItIsKept) {
    FrameFieldTable table;
    constexpr int kRows = 20000;
    const auto fieldsOf = [](int i) {
        Fields fields = {{"message", i % 2 ? "CONNECT" : "RELEASE COMPLETE"},
                         {"calling", (i % 3 ? "0" : "") + std::to_string(1000000 + i)},
                         {"cause", i % 7 ? "" : std::string(300, static_cast<char>('a' + i % 26))}};
        if (i % 5 == 0) std::swap(fields[0], fields[2]);
        if (i % 11 == 0) fields.emplace_back("display", "caller " + std::to_string(i) + "\xe4");
        return fields;
    };
    for (int i = 0; i < kRows; ++i) {
        FrameSummary summary;
        for (const auto& field : fieldsOf(i)) summary.Fields.push_back(field);
        table.Append(summary);
    }
    std::string room;
    for (int i = 0; i < kRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        Fields expected = fieldsOf(i);
        for (auto& [name, text] : expected) text = text.substr(0, 254);
        ASSERT_EQ(FieldsOf(table, row), expected) << i;
        ASSERT_EQ(table.Field(row, "calling", room), expected[1].second) << i;
        ASSERT_EQ(table.Field(row, "display", room), i % 11 ? "" : expected.back().second) << i;
    }
    // Far less than the texts themselves.
    EXPECT_LT(table.BytesHeld(), std::size_t{kRows} * 24);
}

TEST(FrameFieldTable, NamesBeyondTheKeptOnesAreDropped) {
    FrameFieldTable table;
    FrameSummary summary;
    for (int i = 0; i < 300; ++i) summary.Fields.emplace_back("f" + std::to_string(i), "x");
    table.Append(summary);
    std::string room;
    EXPECT_EQ(table.Field(0, "f254", room), "x");
    EXPECT_EQ(table.Field(0, "f255", room), "");
    EXPECT_EQ(FieldsOf(table, 0).size(), 255u);
}

}  // namespace
}  // namespace linkscribe
