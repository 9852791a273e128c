#pragma once

#include <string>
#include <string_view>

#include "conversion/capture_time.h"
#include "conversion/conversion_context.h"
#include "conversion/frame_cells.h"
#include "conversion/frame_writer.h"
#include "conversion/line_columns.h"
#include "conversion/progress.h"

namespace linkscribe {

// The start of a Capidog or W@tchUSB frame line: fresh cells, a progress step, the direction
// from column 23 (kept from the frame before for any other mark) and the time text from
// column 10 on.
inline void StartFrameLine(std::string_view line, char receiveMark, char sendMark,
                           size_t timeLength, FrameCells& cells, std::string_view& directionWord,
                           std::string& timeText, ConversionContext& context) {
    cells.Clear();
    AdvanceFrameProgress(context);
    if (Column(line, 23) == receiveMark) {
        cells.Set(0, "rc");
        directionWord = kReceiveWord;
    } else if (Column(line, 23) == sendMark) {
        cells.Set(0, "sn");
        directionWord = kSendWord;
    }
    timeText.assign(Columns(line, 10, timeLength));
    SetLineDate(cells.Facts(), line);  // the date in front of the time text, for captures
}

}  // namespace linkscribe
