#pragma once

#include <string>
#include <vector>

#include "conversion/conversion_host.h"
#include "conversion/progress.h"

namespace linkscribe::test {

// A conversion host without a window: keeps the progress bar in a model, records the range
// calls, the captions and the filter reads, gives the filter settings a test sets, and asks
// to stop at the frame a test chooses.
class FakeConversionHost : public ConversionHost {
  public:
    void SetProgressRange(int minimum, int maximum) override {
        progress.SetRange(minimum, maximum);
        log.push_back("range " + std::to_string(minimum) + " " + std::to_string(maximum));
    }
    void SetProgressPosition(int position) override {
        progress.SetPosition(position);
        log.push_back("position " + std::to_string(position));
    }
    void SetProgressStep(int step) override {
        progress.SetStep(step);
        log.push_back("step " + std::to_string(step));
    }
    void StepProgress() override { progress.Step(); }
    int ProgressPosition() const override { return progress.Position(); }
    void SetCaption(const std::string& text) override {
        caption = text;
        if (keepCaptions) captions.push_back(text);
    }
    FilterSettings ReadFilterSettings() override {
        ++filterReads;
        return settings;
    }
    bool CancelRequested() override { return ++cancelQuestions == cancelAtQuestion; }

    ProgressModel progress;
    std::vector<std::string> log;
    std::string caption;       // the last one
    bool keepCaptions = true;  // off for traces of many frames
    std::vector<std::string> captions;
    FilterSettings settings;
    int filterReads = 0;
    int cancelQuestions = 0;
    int cancelAtQuestion = 0;  // the question answered with "stop"; 0: none
};

}  // namespace linkscribe::test
