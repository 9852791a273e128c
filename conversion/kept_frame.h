#pragma once

#include <cstdint>
#include <string_view>

#include "conversion/frame_cells.h"

namespace linkscribe {

// A frame the filters kept, as FilterAndWriteFrame sees it: numbered as its header will be.
struct KeptFrame {
    const FrameCells& cells;
    std::int32_t number;
    std::string_view timeText;
    std::string_view directionWord;
};

// Told of every kept frame in trace order, on the thread that filters the frames; the
// capture writer is one.
class KeptFrameObserver {
  public:
    virtual ~KeptFrameObserver() = default;
    virtual void FrameKept(const KeptFrame& frame) = 0;
};

}  // namespace linkscribe
