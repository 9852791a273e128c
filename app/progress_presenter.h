#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <string>

#include "conversion/conversion_host.h"
#include "conversion/progress.h"

class QProgressBar;
class QWidget;

namespace linkscribe {

class FilterPanel;

// The conversion host of the desktop program: the progress bar of the Status group, the
// frame count in the window's caption, the Filter panel's settings. The conversion runs on a
// worker thread and only notes its progress and caption here; while the presenter is live a
// timer on the GUI thread shows them every 50 ms (a repaint per frame would cost more than
// the conversion itself). No widget is touched off the GUI thread.
class ProgressPresenter : public QObject, public ConversionHost {
    Q_OBJECT
  public:
    ProgressPresenter(QProgressBar& bar, QWidget& window, const FilterPanel& filters);

    // From the conversion's thread, one conversion at a time.
    void SetProgressRange(int minimum, int maximum) override;
    void SetProgressPosition(int position) override;
    void SetProgressStep(int step) override;
    void StepProgress() override;
    int ProgressPosition() const override;
    void SetCaption(const std::string& text) override;
    // On the GUI thread: a conversion reads the settings once, at its start.
    FilterSettings ReadFilterSettings() override;

    // On the GUI thread. Live while a conversion runs; at its end bar and caption are shown
    // once more as the conversion left them.
    void SetLive(bool live);
    // Brings bar and caption up to date now: before a message box of the engine shows over
    // them.
    void ShowNow();

  signals:
    // Bar and caption were brought up to date: what else shows the conversion's progress
    // follows.
    void Shown();

  private:
    void PublishBar();

    QProgressBar& bar_;
    QWidget& window_;
    const FilterPanel& filters_;
    ProgressModel progress_;  // the conversion thread's
    // What the GUI thread shows, as the conversion thread last left it.
    std::atomic<int> minimum_{0};
    std::atomic<int> maximum_{100};
    std::atomic<int> position_{0};
    std::mutex captionMutex_;
    std::string caption_;
    bool captionPending_ = false;
    QTimer timer_;
};

}  // namespace linkscribe
