#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <mutex>

#include "app/output_progress.h"
#include "conversion/conversion_host.h"

class QProgressBar;
class QWidget;

namespace linkscribe {

// The conversion host of the desktop program: the progress bar of the Status group and the
// frame count in the window's caption, built from the conversion's reports. The bar's range
// is the trace's line count (while reading, as far as it can be told from the bytes read),
// its value the frame-start lines found, and it goes back to 0 when the conversion has
// finished; the caption shows the frames found and keeps the last count. The conversion
// runs on a worker thread and only leaves its report here; while the presenter is live a
// timer on the GUI thread shows it every 50 ms (a repaint per frame would cost more than the
// conversion itself). A save or print moves the same bar over its steps and leaves the caption
// as it is. No widget is touched off the GUI thread.
class ProgressPresenter : public QObject, public ConversionHost, public OutputProgress {
    Q_OBJECT
  public:
    ProgressPresenter(QProgressBar& bar, QWidget& window);

    // From the job's thread, one job at a time.
    void ReportProgress(const ConversionProgress& progress) override;
    void ReportOutput(std::int64_t done, std::int64_t total) override;

    // On the GUI thread. Live while a conversion runs (a conversion begins with it); at its
    // end bar and caption are shown once more as the conversion left them.
    void SetLive(bool live);
    // Brings bar and caption up to date now: before a message box of the engine shows over
    // them.
    void ShowNow();

  signals:
    // Bar and caption were brought up to date: what else shows the conversion's progress
    // follows.
    void Shown();

  private:
    QProgressBar& bar_;
    QWidget& window_;
    std::mutex mutex_;  // guards the report
    ConversionProgress report_;
    bool reported_ = false;  // a report came since the last one was shown
    // The last report was a save's or print's: done of total.
    bool output_ = false;
    std::int64_t outputDone_ = 0;
    std::int64_t outputTotal_ = 0;
    std::int64_t captionFrames_ = 0;  // the count the caption shows in this conversion
    QTimer timer_;
};

}  // namespace linkscribe
