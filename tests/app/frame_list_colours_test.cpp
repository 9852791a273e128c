// The colours of the frame list's rows: from the frames' fields as the feed takes them in, in
// the palette's light or dark set, always readable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "app/frame_list_feed.h"
#include "app/frame_list_model.h"
#include "app/frame_list_panel.h"
#include "app/qt_colour.h"
#include "app/window_fixture.h"

namespace linkscribe {
namespace {

Rgb ColourOf(const QVariant& value) {
    return RgbOf(value.value<QColor>());
}

// Restores the application's palette when the test ends.
class PaletteGuard {
  public:
    PaletteGuard() : saved_(QApplication::palette()) {}
    ~PaletteGuard() { QApplication::setPalette(saved_); }

  private:
    QPalette saved_;
};

QPalette DarkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    return palette;
}

QPalette LightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    return palette;
}

class FrameListColoursTest : public testing::Test {
  protected:
    void SetUp() override {
        struct Frame {
            const char* side;
            const char* message;
            const char* cause;
        };
        const Frame frames[] = {
            {"user->network", "", ""},                                   // SABME
            {"network->user", "", ""},                                   // UA
            {"user->network", "SETUP", ""},                              //
            {"network->user", "DISCONNECT", "16 normal call clearing"},  //
            {"network->user", "RELEASE COMPLETE", "57 bearer capability not authorized"},
            {"", "", ""},  // a frame the scripts could not place
        };
        summaries.resize(std::size(frames));
        for (std::size_t i = 0; i < std::size(frames); ++i) {
            FrameSummary& summary = summaries[i];
            summary.Fields = {{"frame", "command"}, {"command", frames[i].side}};
            if (*frames[i].message) summary.Fields.emplace_back("message", frames[i].message);
            if (*frames[i].cause) summary.Fields.emplace_back("cause", frames[i].cause);
            FrameRecord record;
            record.number = static_cast<std::int32_t>(i + 1);
            record.headerOffset = 100 * i;
            record.summary = &summary;
            feed.FrameDecoded(record);
        }
        feed.TakeCalls();
        model.SetTable(feed.Table());
    }
    Rgb Background(int row) const {
        return ColourOf(model.index(row, FrameListModel::kSummary).data(Qt::BackgroundRole));
    }
    Rgb Foreground(int row) const {
        return ColourOf(model.index(row, FrameListModel::kNumber).data(Qt::ForegroundRole));
    }

    std::vector<FrameSummary> summaries;
    FrameListFeed feed;
    FrameListModel model;
    PaletteGuard palette;
};

TEST_F(FrameListColoursTest, EachRowHasTheRoleOfItsFieldsAndItsColoursInEveryColumn) {
    const FrameRowRole expected[] = {
        FrameRowRole::kUserToNetwork,    FrameRowRole::kNetworkToUser,
        FrameRowRole::kCallSetup,        FrameRowRole::kNetworkToUser,  // a normal clearing
        FrameRowRole::kAbnormalClearing, FrameRowRole::kPlain,
    };
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(expected)));
    QApplication::setPalette(LightPalette());
    for (int row = 0; row < model.rowCount(); ++row) {
        const FrameRowRole role = expected[row];
        EXPECT_EQ(model.RowRole(row), role) << row;
        const auto colours = FrameRowColours(role, false);
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            EXPECT_EQ(index.data(Qt::BackgroundRole).isValid(), colours.has_value());
            EXPECT_EQ(index.data(Qt::ForegroundRole).isValid(), colours.has_value());
        }
        if (!colours) continue;
        EXPECT_EQ(Background(row), colours->background) << row;
        EXPECT_EQ(Foreground(row), colours->foreground) << row;
    }
    // A call's frames keep their colours in the subset.
    model.ShowOnly({2, 4});
    EXPECT_EQ(model.RowRole(0), FrameRowRole::kCallSetup);
    EXPECT_EQ(model.RowRole(1), FrameRowRole::kAbnormalClearing);
}

TEST_F(FrameListColoursTest, ADarkPaletteGetsTheDarkSetReadableOnItsBackground) {
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : LightPalette());
        for (int row = 0; row < 5; ++row) {
            const auto colours = FrameRowColours(model.RowRole(row), dark);
            ASSERT_TRUE(colours.has_value());
            EXPECT_EQ(Background(row), colours->background) << row << (dark ? " dark" : "");
            EXPECT_GE(ContrastRatio(Background(row), Foreground(row)), kMinimumTextContrast);
        }
    }
}

TEST_F(FrameListColoursTest, ARowMarkedAsAProblemStandsOut) {
    QApplication::setPalette(LightPalette());
    {
        const std::lock_guard<std::mutex> lock(feed.Table()->mutex);
        feed.Table()->roles[2] = FrameRowRole::kProblem;
    }
    EXPECT_EQ(model.RowRole(2), FrameRowRole::kProblem);
    EXPECT_EQ(Background(2), FrameRowColours(FrameRowRole::kProblem, false)->background);
}

// The shipped scripts name the fields the roles are read from.
class ShippedFrameListColoursTest : public test::WindowTest {};

TEST_F(ShippedFrameListColoursTest, TheRowsOfARejectedCall) {
    const std::string trace =
        program.Write("rejected-call.trc",
                      test::ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/examples/rejected-call.trc"));
    auto form = Start({"path:" LINKSCRIBE_SOURCE_DIR, trace});
    const FrameListModel& frames = form->FrameList()->Frames();
    ASSERT_EQ(frames.rowCount(), 20);
    const std::pair<int, FrameRowRole> rows[] = {
        {0, FrameRowRole::kUserToNetwork},   // UI: TEI identity request
        {1, FrameRowRole::kNetworkToUser},   // UI: TEI identity assigned
        {4, FrameRowRole::kCallSetup},       // SETUP
        {5, FrameRowRole::kCallSetup},       // CALL PROCEEDING
        {6, FrameRowRole::kNetworkToUser},   // DISCONNECT, 17 user busy: a normal clearing
        {14, FrameRowRole::kUserToNetwork},  // RELEASE, 16 normal call clearing
        // The problems the overview finds mark their frames, over any other role: the
        // abnormal clearing (RELEASE COMPLETE, 57 bearer capability not authorized) and the
        // STATUS with cause 81 (otherwise user to network: no clearing).
        {17, FrameRowRole::kProblem},
        {19, FrameRowRole::kProblem},
        {18, FrameRowRole::kNetworkToUser},  // STATUS ENQUIRY of that call: no problem names it
    };
    for (const auto& [row, role] : rows) EXPECT_EQ(frames.RowRole(row), role) << row;
}

}  // namespace
}  // namespace linkscribe
