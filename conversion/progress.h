#pragma once

#include <cstdint>
#include <limits>

namespace linkscribe {

struct ConversionContext;

// A count as a progress bar value: the bar holds an int, so a larger count is shown as the
// largest int (the bar then stands full a little early, which is harmless).
inline int ClampToProgressRange(std::int64_t count) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(count < 0 ? 0 : count > kMax ? kMax : count);
}

// A progress bar without a window: range, position and step as the readers drive them.
// Stepping past the maximum starts over at the minimum, as the platform's bar does.
class ProgressModel {
  public:
    void SetRange(int minimum, int maximum) {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    void SetPosition(int position) { position_ = position; }
    void SetStep(int step) { step_ = step; }
    void Step() {
        // In 64 bits: a step from the largest int must wrap, not overflow.
        const std::int64_t next = static_cast<std::int64_t>(position_) + step_;
        position_ = next > maximum_ ? minimum_ : static_cast<int>(next);
    }
    int Position() const { return position_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

  private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int step_ = 10;
};

// Counts a frame-start line, steps the host's progress bar for it and shows its position in
// the caption; first throws ConversionCancelled when the host asks to stop.
void AdvanceFrameProgress(ConversionContext& context);

}  // namespace linkscribe
