#pragma once

#include <QElapsedTimer>
#include <QString>

#include "conversion/conversion_host.h"
#include "conversion/progress.h"

class QProgressBar;
class QWidget;

namespace linkscribe {

class FilterPanel;

// The conversion host of the desktop program: the progress bar of the Status group, the
// frame count in the window's caption, the Filter panel's settings. A repaint per frame would
// cost more than the conversion itself, so bar and caption follow at most every 50 ms.
class ProgressPresenter : public ConversionHost {
  public:
    ProgressPresenter(QProgressBar& bar, QWidget& window, const FilterPanel& filters);

    void SetProgressRange(int minimum, int maximum) override;
    void SetProgressPosition(int position) override;
    void SetProgressStep(int step) override;
    void StepProgress() override;
    int ProgressPosition() const override;
    void SetCaption(const std::string& text) override;
    FilterSettings ReadFilterSettings() override;

    // Brings bar and caption up to date now: at the end of a conversion, and before a
    // message box of the engine shows over them.
    void ShowNow() { Refresh(true); }

  private:
    void Refresh(bool force);

    QProgressBar& bar_;
    QWidget& window_;
    const FilterPanel& filters_;
    ProgressModel progress_;
    QString pendingCaption_;
    bool captionPending_ = false;
    QElapsedTimer sinceRepaint_;
};

}  // namespace linkscribe
