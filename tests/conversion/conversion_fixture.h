#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_host.h"
#include "script/script_unit.h"

namespace linkscribe::test {

// A host without a window: records the progress bar, the captions and the filter reads.
class FakeHost : public ConversionHost {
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
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    FilterSettings ReadFilterSettings() override {
        ++filterReads;
        return settings;
    }

    ProgressModel progress;
    std::vector<std::string> log;
    std::vector<std::string> captions;
    FilterSettings settings;
    int filterReads = 0;
};

class SilentNotifier : public ScriptNotifier {
  public:
    void ShowInformation(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

// The frame header of a Tevitel frame without time stamp.
std::string TevitelHeader(int number, std::string_view direction, int card, int port);
// "_____[ n ]___[ time ]___[ direction ]___..." of the Capidog and W@tchUSB readers.
std::string OtherHeader(int number, std::string_view time, std::string_view direction);
// A whole frame block: empty line, header, empty line, dump of "02 01 7f ...", empty line.
std::string FrameBlock(const std::string& header, std::string_view octets);

// Writes bytes as folder/name and converts it with an engine that has no scripts; returns
// the output file's bytes.
std::string ConvertBytes(std::string_view bytes, FakeHost& host, std::string_view name = "t.trc");
std::string ConvertBytes(std::string_view bytes);

}  // namespace linkscribe::test
