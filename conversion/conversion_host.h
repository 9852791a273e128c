#pragma once

#include <string>

namespace linkscribe {

// The states and texts of the Filter panel's controls.
struct FilterSettings {
    bool noReceiverReady = true;
    bool cardNumberOn = false;
    std::string cardNumberText = "0";
    bool portNumberOn = false;
    std::string portNumberText = "0";
    bool teiOn = false;
    std::string teiText = "0";
    bool callReferenceOn = false;
    std::string callReferenceText = "1";
};

// What a conversion needs from the program that runs it: a progress bar, a caption and the
// filter settings. The desktop program's progress presenter implements it; the command-line
// tool and the tests implement it without Qt.
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    virtual void SetProgressRange(int minimum, int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void SetProgressStep(int step) = 0;
    virtual void StepProgress() = 0;
    virtual int ProgressPosition() const = 0;
    virtual void SetCaption(const std::string& text) = 0;
    // Read afresh for every frame.
    virtual FilterSettings ReadFilterSettings() = 0;
    // Asked before every frame: true stops the conversion there (ConvertTrace then throws
    // ConversionCancelled).
    virtual bool CancelRequested() { return false; }
};

}  // namespace linkscribe
