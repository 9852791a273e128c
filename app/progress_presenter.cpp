#include "app/progress_presenter.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QWidget>

#include "app/filter_panel.h"
#include "dialogs/qt_text.h"

namespace linkscribe {

namespace {
constexpr int kRepaintMs = 50;
}

ProgressPresenter::ProgressPresenter(QProgressBar& bar, QWidget& window, const FilterPanel& filters)
    : bar_(bar), window_(window), filters_(filters) {}

void ProgressPresenter::SetProgressRange(int minimum, int maximum) {
    progress_.SetRange(minimum, maximum);
    Refresh(false);
}

void ProgressPresenter::SetProgressPosition(int position) {
    progress_.SetPosition(position);
    Refresh(false);
}

void ProgressPresenter::SetProgressStep(int step) {
    progress_.SetStep(step);
}

void ProgressPresenter::StepProgress() {
    progress_.Step();
    Refresh(false);
}

int ProgressPresenter::ProgressPosition() const {
    return progress_.Position();
}

void ProgressPresenter::SetCaption(const std::string& text) {
    pendingCaption_ = TextToQString(text);
    captionPending_ = true;
    Refresh(false);
}

FilterSettings ProgressPresenter::ReadFilterSettings() {
    return filters_.Settings();
}

void ProgressPresenter::Refresh(bool force) {
    if (!force && sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintMs) return;
    sinceRepaint_.start();
    bar_.setRange(progress_.Minimum(), progress_.Maximum());
    bar_.setValue(progress_.Position());
    if (captionPending_) {
        window_.setWindowTitle(pendingCaption_);
        captionPending_ = false;
    }
    // Repaint, but take no user input while the conversion runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace linkscribe
