/*
 * Carries progress from the worker to the bar and the window title. The report functions only
 * store the latest state under the mutex; while live, a timer has ShowNow display it, so reports
 * in between are overwritten and the worker does not wait for painting. Conversion and output
 * reports share one slot, and output_ tells which kind came last.
 */
#include "app/progress_presenter.h"

#include <QProgressBar>
#include <QWidget>
#include <limits>

namespace linkscribe {

namespace {
constexpr int kRepaintMs = 50;

// A count as a bar value: the bar holds an int, so a larger count stands at the largest.
int BarValue(std::int64_t count) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    // Clamps at both ends: -5 becomes 0, 3000000000 becomes 2147483647.
    return static_cast<int>(count < 0 ? 0 : count > kMax ? kMax : count);
}
}  // namespace

ProgressPresenter::ProgressPresenter(QProgressBar& bar, QWidget& window)
    : bar_(bar), window_(window) {
    timer_.setInterval(kRepaintMs);
    connect(&timer_, &QTimer::timeout, this, &ProgressPresenter::ShowNow);
}

void ProgressPresenter::ReportProgress(const ConversionProgress& progress) {
    const std::lock_guard lock(mutex_);
    report_ = progress;
    output_ = false;
    reported_ = true;
}

void ProgressPresenter::ReportOutput(std::int64_t done, std::int64_t total) {
    const std::lock_guard lock(mutex_);
    output_ = true;
    outputDone_ = done;
    outputTotal_ = total;
    reported_ = true;
}

void ProgressPresenter::SetLive(bool live) {
    if (live) {
        captionFrames_ = 0;
        timer_.start();
    } else {
        timer_.stop();
        // Shows the last report, which may have come after the final tick.
        ShowNow();
    }
}

void ProgressPresenter::ShowNow() {
    ConversionProgress report;
    bool output = false;
    std::int64_t outputDone = 0;
    std::int64_t outputTotal = 0;
    {
        // Copies under the lock and paints after it, so a repaint does not hold up a reporting
        // worker.
        const std::lock_guard lock(mutex_);
        if (!reported_) {
            emit Shown();
            return;
        }
        report = report_;
        reported_ = false;
        output = output_;
        outputDone = outputDone_;
        outputTotal = outputTotal_;
    }
    if (output) {
        bar_.setRange(0, BarValue(outputTotal));
        bar_.setValue(BarValue(outputDone));
        return;
    }
    // The range goes first, since QProgressBar ignores a value outside it.
    bar_.setRange(0, BarValue(ExpectedLineCount(report)));
    bar_.setValue(report.finished ? 0 : BarValue(report.framesFound));
    emit Shown();
    if (report.framesFound == captionFrames_) return;
    captionFrames_ = report.framesFound;
    window_.setWindowTitle(QString::number(report.framesFound));
}

}  // namespace linkscribe
