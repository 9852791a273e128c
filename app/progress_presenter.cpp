#include "app/progress_presenter.h"

#include <QProgressBar>
#include <QWidget>

#include "app/filter_panel.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {
constexpr int kRepaintMs = 50;
}

ProgressPresenter::ProgressPresenter(QProgressBar& bar, QWidget& window, const FilterPanel& filters)
    : bar_(bar), window_(window), filters_(filters) {
    timer_.setInterval(kRepaintMs);
    connect(&timer_, &QTimer::timeout, this, &ProgressPresenter::ShowNow);
}

void ProgressPresenter::PublishBar() {
    minimum_.store(progress_.Minimum(), std::memory_order_relaxed);
    maximum_.store(progress_.Maximum(), std::memory_order_relaxed);
    position_.store(progress_.Position(), std::memory_order_relaxed);
}

void ProgressPresenter::SetProgressRange(int minimum, int maximum) {
    progress_.SetRange(minimum, maximum);
    PublishBar();
}

void ProgressPresenter::SetProgressPosition(int position) {
    progress_.SetPosition(position);
    PublishBar();
}

void ProgressPresenter::SetProgressStep(int step) {
    progress_.SetStep(step);
}

void ProgressPresenter::StepProgress() {
    progress_.Step();
    position_.store(progress_.Position(), std::memory_order_relaxed);
}

int ProgressPresenter::ProgressPosition() const {
    return progress_.Position();
}

void ProgressPresenter::SetCaption(const std::string& text) {
    const std::lock_guard<std::mutex> lock(captionMutex_);
    caption_ = text;
    captionPending_ = true;
}

FilterSettings ProgressPresenter::ReadFilterSettings() {
    return filters_.Settings();
}

void ProgressPresenter::SetLive(bool live) {
    if (live) {
        timer_.start();
    } else {
        timer_.stop();
        ShowNow();
    }
}

void ProgressPresenter::ShowNow() {
    bar_.setRange(minimum_.load(std::memory_order_relaxed),
                  maximum_.load(std::memory_order_relaxed));
    bar_.setValue(position_.load(std::memory_order_relaxed));
    emit Shown();
    QString caption;
    {
        const std::lock_guard<std::mutex> lock(captionMutex_);
        if (!captionPending_) return;
        caption = TextToQString(caption_);
        captionPending_ = false;
    }
    window_.setWindowTitle(caption);
}

}  // namespace linkscribe
