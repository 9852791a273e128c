#pragma once

#include <cstdint>

namespace linkscribe {

// How far a conversion has come, every count in 64 bits.
struct ConversionProgress {
    std::int64_t framesFound = 0;  // frame-start lines (a capture's packets), before the filters
    std::int64_t linesRead = 0;    // the trace's lines read so far (a capture's packets)
    std::int64_t done = 0;         // of total: the trace's bytes read (a capture's packets)
    std::int64_t total = 0;        // the trace's size in bytes (a capture's packet count)
    bool finished = false;         // the last report: the trace read to its end, all written
    friend bool operator==(const ConversionProgress&, const ConversionProgress&) = default;
};

// The trace's line count as far as it is known: exact once finished; before, the lines read
// so far scaled up to the whole trace by its bytes, never fewer than those read.
inline std::int64_t ExpectedLineCount(const ConversionProgress& progress) {
    const std::int64_t lines = progress.linesRead;
    if (progress.finished || progress.done <= 0 || progress.done >= progress.total) return lines;
    const double scaled = static_cast<double>(lines) * static_cast<double>(progress.total) /
                          static_cast<double>(progress.done);
    return scaled > static_cast<double>(lines) ? static_cast<std::int64_t>(scaled) : lines;
}

// What a conversion tells the program that runs it, on the thread that converts: its progress
// at every frame-start line (before the filters), and once more when it has finished.
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;
    virtual void ReportProgress(const ConversionProgress& progress) = 0;
};

}  // namespace linkscribe
