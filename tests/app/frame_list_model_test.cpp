// The frame list's model without a window: the shown rows as an index over the table through
// filter, sort, a chosen call and rows that come in while a conversion runs.
#include "app/frame_list_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <string>
#include <vector>

namespace linkscribe {
namespace {

class FrameListModelTest : public ::testing::Test {
  protected:
    // Frame n: TEI 65 for odd n, 66 for even; SETUP every third, else RR.
    void Add(int count) {
        const std::lock_guard<std::mutex> lock(table->mutex);
        for (int i = 0; i < count; ++i) {
            const int number = static_cast<int>(table->table.Size()) + 1;
            FrameSummary summary;
            summary.Text =
                number % 3 == 0 ? "I N(S)=0  SETUP" : "RR N(R)=" + std::to_string(number);
            summary.Fields = {{"tei", number % 2 ? "65" : "66"}};
            if (number % 3 == 0) summary.Fields.emplace_back("message", "SETUP");
            FrameRecord frame;
            frame.number = number;
            frame.headerOffset = static_cast<std::uint64_t>(number) * 100;
            frame.summary = &summary;
            table->table.Append(frame);
            table->fields.Append(summary);
        }
    }
    std::vector<int> Numbers() const {
        std::vector<int> numbers;
        for (int row = 0; row < model.rowCount(); ++row) {
            numbers.push_back(model.index(row, FrameListModel::kNumber).data().toInt());
        }
        return numbers;
    }
    static std::shared_ptr<const DisplayFilter> Filter(const char* text) {
        std::string error;
        return std::make_shared<DisplayFilter>(*DisplayFilter::Parse(text, error));
    }
    // Every shown row maps to its table row and back.
    void ExpectRowsMapBothWays() const {
        for (int row = 0; row < model.rowCount(); ++row) {
            ASSERT_EQ(model.ModelRow(model.TableRow(row)), row);
        }
    }

    std::shared_ptr<SharedFrameTable> table = std::make_shared<SharedFrameTable>();
    FrameListModel model;
};

TEST_F(FrameListModelTest, FilterSortAndACallTogetherAndRowsThatComeLater) {
    Add(12);
    model.SetTable(table);
    EXPECT_EQ(model.rowCount(), 12);
    model.SetFilter(Filter("tei:65"));
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 5, 7, 9, 11}));
    EXPECT_EQ(model.ModelRow(1), -1);  // frame 2, TEI 66
    model.sort(FrameListModel::kSummary, Qt::AscendingOrder);
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 9, 1, 11, 5, 7}));  // "I ..." before "RR ..."
    ExpectRowsMapBothWays();
    EXPECT_EQ(model.ShownTableRows(), (std::vector<std::uint32_t>{0, 2, 4, 6, 8, 10}));

    // Rows of a running conversion: the ones the filter passes come in behind, one insertion.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    Add(4);  // 13 to 16
    model.Refresh();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 9, 1, 11, 5, 7, 13, 15}));
    ExpectRowsMapBothWays();
    // The next sort puts them in place; descending keeps ties in frame order.
    model.sort(FrameListModel::kTei, Qt::DescendingOrder);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));
    model.sort(FrameListModel::kSummary, Qt::DescendingOrder);
    EXPECT_EQ(Numbers(), (std::vector<int>{7, 5, 13, 11, 1, 3, 9, 15}));  // bytes: 13 < 5
    ExpectRowsMapBothWays();

    // A call's frames: those the filter passes, in the sort's order.
    model.ShowOnly({2, 3, 8, 12, 14});  // frames 3, 4, 9, 13, 15
    EXPECT_EQ(Numbers(), (std::vector<int>{13, 3, 9, 15}));
    model.SetFilter(nullptr);
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 13, 3, 9, 15}));
    model.ShowAll();
    model.sort(FrameListModel::kNumber, Qt::AscendingOrder);
    EXPECT_EQ(model.rowCount(), 16);
    EXPECT_EQ(model.TableRow(15), 15u);
    // No filter, frame order: every row again, as an index of nothing.
    Add(2);
    model.Refresh();
    EXPECT_EQ(model.rowCount(), 18);
    EXPECT_EQ(model.ShownTableRows().size(), 18u);
}

TEST_F(FrameListModelTest, ColumnsBeyondTheKnownOnesKeepFrameOrder) {
    Add(5);
    model.SetTable(table);
    model.sort(FrameListModel::kColumns + 2, Qt::DescendingOrder);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    model.SetFilter(Filter("SETUP"));
    EXPECT_EQ(Numbers(), (std::vector<int>{3}));
    EXPECT_TRUE(model.PassesFilter(2));
    EXPECT_FALSE(model.PassesFilter(1));
    model.SetFilter(Filter(""));  // empty: none
    EXPECT_EQ(model.Filter(), nullptr);
    EXPECT_EQ(model.rowCount(), 5);
}

}  // namespace
}  // namespace linkscribe
