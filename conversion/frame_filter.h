#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversion/trace_frame.h"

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

// A control's text as a number, the way the platform's plain integer conversion reads it:
// leading blanks, an optional sign, decimal digits or, behind "$", "x" or "0x", hexadecimal
// ones. Digits stop at the first other character; then the sign is dropped. No digits give 0.
int ControlTextToInt(std::string_view text);

// The TEI: the upper seven bits of octet 2 (Q.921 3.3.4).
int FrameTei(const TraceFrame& frame);
// The Q.931 call reference value with its flag masked (Q.931 4.3), or -1 when the length
// octet is neither 1 nor 2. A UI frame (control 03/13) has a one-octet control field.
int FrameCallReference(const TraceFrame& frame);

// The filters of one conversion, their texts converted once: the controls cannot change
// while a conversion runs, so this decides as reading them for every frame would.
class FrameFilter {
  public:
    // Receiver-ready frames dropped, nothing else: the Filter panel as the program starts.
    FrameFilter() = default;
    explicit FrameFilter(const FilterSettings& settings);

    // True when no filter that is switched on drops the frame.
    bool Keeps(const TraceFrame& frame) const;

  private:
    bool noReceiverReady_ = true;
    std::optional<int> cardNumber_;  // set when the filter is on
    std::optional<int> portNumber_;
    std::optional<int> tei_;
    std::optional<int> callReference_;
};

}  // namespace linkscribe
