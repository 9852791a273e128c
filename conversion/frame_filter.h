#pragma once

#include <string_view>

#include "conversion/conversion_host.h"
#include "conversion/frame_cells.h"

namespace linkscribe {

// A control's text as a number, the way the platform's plain integer conversion reads it:
// leading blanks, an optional sign, decimal digits or, behind "$", "x" or "0x", hexadecimal
// ones. Digits stop at the first other character; then the sign is dropped. No digits give 0.
int ControlTextToInt(std::string_view text);

// The TEI: the upper seven bits of octet 2 (Q.921 3.3.4).
int FrameTei(const FrameCells& cells);
// The Q.931 call reference value with its flag masked (Q.931 4.3), or -1 when the length
// octet is neither 1 nor 2. A UI frame (control 03/13) has a one-octet control field.
int FrameCallReference(const FrameCells& cells);

// True when no filter that is switched on drops the frame.
bool FrameFilterKeeps(const FrameCells& cells, int cardNumber, int portNumber,
                      const FilterSettings& settings);

}  // namespace linkscribe
