// The progress presenter: a conversion thread notes progress and caption, the GUI thread's
// timer shows them.
#include "app/progress_presenter.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <QWidget>
#include <thread>

#include "app/filter_panel.h"
#include "support/widgets.h"

namespace linkscribe::test {
namespace {

TEST(ProgressPresenterTest, ShowsWhatAnotherThreadNotedWhileLiveAndAtTheEnd) {
    QWidget window;
    QProgressBar bar;
    bar.setValue(0);
    FilterPanel filters;
    ProgressPresenter presenter(bar, window, filters);
    presenter.SetLive(true);
    std::thread worker([&] {
        presenter.SetProgressRange(0, 40);
        presenter.SetProgressPosition(0);
        presenter.SetProgressStep(1);
        for (int i = 0; i < 5; ++i) presenter.StepProgress();
        presenter.SetCaption(std::to_string(presenter.ProgressPosition()));
    });
    worker.join();
    EXPECT_EQ(bar.value(), 0);  // nothing is shown from the worker's thread itself
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.value() == 5; }, 5000));
    EXPECT_EQ(bar.maximum(), 40);
    EXPECT_EQ(window.windowTitle(), "5");

    std::thread end([&] {
        presenter.StepProgress();
        presenter.SetCaption("6");
        presenter.SetProgressPosition(0);
    });
    end.join();
    presenter.SetLive(false);  // the last state at once, then no more timer
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(window.windowTitle(), "6");
    window.setWindowTitle("named");
    QTest::qWait(120);
    EXPECT_EQ(window.windowTitle(), "named");  // a caption is shown once, not again
    // The filter settings come from the panel, read on the GUI thread.
    EXPECT_TRUE(presenter.ReadFilterSettings().noReceiverReady);
}

}  // namespace
}  // namespace linkscribe::test
