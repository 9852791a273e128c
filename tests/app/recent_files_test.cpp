// File > Recent Files: the traces opened last, kept from one run to the next.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <filesystem>

#include "app/recent_files.h"
#include "app/window_fixture.h"

namespace linkscribe::test {
namespace {

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

class RecentFilesTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        RecentFiles().Clear();  // the executable's tests share one settings folder
        for (int i = 0; i < 10; ++i) {
            traces.push_back(Q(folder.Write("t" + std::to_string(i) + ".trc", kTwoFrameTrace)));
        }
    }
    static QStringList Texts(const QMenu& menu) {
        QStringList texts;
        for (const QAction* action : menu.actions()) texts << action->text();
        return texts;
    }

    TempDir folder;
    QStringList traces;
};

TEST_F(RecentFilesTest, LatestFirstEachOnceAtMostEight) {
    RecentFiles files;
    for (const QString& trace : traces) files.Add(trace);
    QStringList expected;
    for (int i = 9; i >= 2; --i) expected << traces[i];
    EXPECT_EQ(files.Paths(), expected);
    // Opened again: to the front, not twice.
    files.Add(traces[5]);
    expected.removeAll(traces[5]);
    expected.prepend(traces[5]);
    EXPECT_EQ(files.Paths(), expected);
    EXPECT_EQ(files.LatestFolder(), QDir::toNativeSeparators(QFileInfo(traces[5]).absolutePath()));
    // Kept for the next run, which reads the same settings.
    EXPECT_EQ(RecentFiles().Paths(), expected);
    files.Clear();
    EXPECT_TRUE(RecentFiles().Paths().isEmpty());
    EXPECT_EQ(files.LatestFolder(), "");
}

TEST_F(RecentFilesTest, TheMenuNumbersItsEntriesDisablesMissingOnesAndClears) {
    RecentFilesMenu menu;
    EXPECT_EQ(Texts(menu), QStringList({"No traces opened yet", "", "&Clear List"}));
    EXPECT_FALSE(menu.actions().last()->isEnabled());
    menu.Files().Add(traces[0]);
    menu.Files().Add(traces[1]);
    std::filesystem::remove(traces[0].toStdString());
    menu.Fill();
    EXPECT_EQ(Texts(menu), QStringList({"&1 t1.trc", "&2 t0.trc", "", "&Clear List"}));
    const QList<QAction*> entries = menu.actions();
    EXPECT_TRUE(entries[0]->isEnabled());
    EXPECT_EQ(entries[0]->toolTip(), traces[1]);
    EXPECT_FALSE(entries[1]->isEnabled());  // gone since
    EXPECT_EQ(entries[1]->toolTip(), traces[0] + " (not found)");

    QSignalSpy chosen(&menu, &RecentFilesMenu::fileChosen);
    entries[0]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), traces[1]);

    Child<QAction>(menu, "ClearRecentFiles")->trigger();
    EXPECT_TRUE(RecentFiles().Paths().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.actions().size() == 3; }));
    EXPECT_EQ(Texts(menu), QStringList({"No traces opened yet", "", "&Clear List"}));
}

// A trace shown is the latest; its entry opens it again, after the save prompt; the next run's
// Open dialog starts in its folder.
TEST_F(RecentFilesTest, TheWindowKeepsWhatItOpenedAndOpensItAgain) {
    auto form = StartInProgramFolder({traces[3].toStdString()});
    RecentFilesMenu& menu = *form->RecentFiles();
    EXPECT_EQ(menu.Files().Paths(), QStringList{traces[3]});
    form->CurrentDocument().OpenAndConvert(traces[4].toStdString());
    WaitForConversion(*form);
    menu.Fill();
    ASSERT_EQ(Texts(menu).value(1), "&2 t3.trc");
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    Child<QAction>(menu, "RecentFile2")->trigger();
    WaitForConversion(*form);
    EXPECT_EQ(prompts.saveQuestions.size(), 1u);  // the fresh decode counts as modified
    EXPECT_EQ(Q(form->CurrentDocument().TracePath()), traces[3]);
    EXPECT_EQ(menu.Files().Paths(), QStringList({traces[3], traces[4]}));
    form.reset();

    auto next = StartInProgramFolder();
    next->FileOpen();  // cancelled
    ASSERT_FALSE(prompts.openRequests.empty());
    EXPECT_EQ(prompts.openRequests.back().folder,
              QDir::toNativeSeparators(QFileInfo(traces[3]).absolutePath()));
}

}  // namespace
}  // namespace linkscribe::test
