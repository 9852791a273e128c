#pragma once

#include <functional>
#include <string>
#include <vector>

#include "conversion/conversion_host.h"

namespace linkscribe::test {

// A conversion host without a window: keeps the reports (the last one, and each frame count
// as the caption would show it) and lets a test act at a report.
class FakeConversionHost : public ConversionHost {
  public:
    void ReportProgress(const ConversionProgress& progress) override {
        last = progress;
        ++reports;
        if (progress.finished) ++finishedReports;
        if (keepCaptions && !progress.finished)
            captions.push_back(std::to_string(progress.framesFound));
        if (onReport) onReport(progress);
    }
    // The caption the desktop program would show now: the frames found.
    std::string Caption() const { return std::to_string(last.framesFound); }

    ConversionProgress last;
    int reports = 0;
    int finishedReports = 0;
    bool keepCaptions = true;  // off for traces of many frames
    std::vector<std::string> captions;
    std::function<void(const ConversionProgress&)> onReport;
};

}  // namespace linkscribe::test
