// The progress presenter: a conversion's, save's or print's thread reports, the GUI thread's
// timer shows the bar and the caption.
#include "app/progress_presenter.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <thread>

#include "support/widgets.h"

namespace linkscribe::test {
namespace {

// The bar counts the frames found in a range of the trace's lines (while reading, the lines
// read so far scaled by the bytes), the caption shows the count; at the end the bar goes back
// to 0 over the line count and the caption keeps the last count.
TEST(ProgressPresenterTest, ShowsWhatAnotherThreadReportedWhileLiveAndAtTheEnd) {
    QWidget window;
    QProgressBar bar;
    bar.setValue(0);
    ProgressPresenter presenter(bar, window);
    presenter.SetLive(true);
    std::thread worker([&] {
        for (std::int64_t frame = 1; frame <= 5; ++frame) {
            presenter.ReportProgress(
                {.framesFound = frame, .linesRead = 2 * frame, .done = 25 * frame, .total = 500});
        }
    });
    worker.join();
    EXPECT_EQ(bar.value(), 0);  // nothing is shown from the worker's thread itself
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.value() == 5; }, 5000));
    EXPECT_EQ(bar.maximum(), 40);
    EXPECT_EQ(window.windowTitle(), "5");

    std::thread end([&] {
        presenter.ReportProgress({.framesFound = 6, .linesRead = 37, .done = 490, .total = 500});
        presenter.ReportProgress(
            {.framesFound = 6, .linesRead = 37, .done = 500, .total = 500, .finished = true});
    });
    end.join();
    presenter.SetLive(false);  // the last state at once, then no more timer
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.maximum(), 37);
    EXPECT_EQ(window.windowTitle(), "6");
    window.setWindowTitle("named");
    presenter.ShowNow();
    EXPECT_EQ(window.windowTitle(), "named");  // a caption is shown once, not again

    // The next conversion's first frame shows its count, whatever the last one ended with.
    presenter.SetLive(true);
    presenter.ReportProgress({.framesFound = 6, .linesRead = 6, .done = 10, .total = 10});
    presenter.ShowNow();
    EXPECT_EQ(window.windowTitle(), "6");
    EXPECT_EQ(bar.value(), 6);
    presenter.SetLive(false);
}

// A save or print moves the same bar over its steps (thousandths of the text, then pages) and
// leaves the caption, its document's name, as it is; a conversion after it shows its own again.
TEST(ProgressPresenterTest, ASaveOrPrintMovesTheBarAndLeavesTheCaption) {
    QWidget window;
    window.setWindowTitle("Trace.sup  -  LinkScribe");
    QProgressBar bar;
    ProgressPresenter presenter(bar, window);
    presenter.SetLive(true);
    std::thread worker([&] {
        presenter.ReportOutput(0, 1000);
        presenter.ReportOutput(500, 1000);
    });
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.value() == 500; }, 5000));
    EXPECT_EQ(bar.maximum(), 1000);
    std::thread pages([&] {
        presenter.ReportOutput(2, 12);
        presenter.ReportOutput(0, 1000);  // the pass has ended
    });
    pages.join();
    presenter.SetLive(false);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(window.windowTitle(), "Trace.sup  -  LinkScribe");

    presenter.SetLive(true);
    presenter.ReportProgress({.framesFound = 3, .linesRead = 8, .done = 10, .total = 10});
    presenter.ShowNow();
    EXPECT_EQ(bar.maximum(), 8);
    EXPECT_EQ(bar.value(), 3);
    EXPECT_EQ(window.windowTitle(), "3");
    presenter.SetLive(false);
}

}  // namespace
}  // namespace linkscribe::test
