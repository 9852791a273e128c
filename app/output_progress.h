#pragma once

#include <cstdint>

namespace linkscribe {

// How far a save or print has come, told from its worker: done of total steps (thousandths of
// the text, then its pages); 0 of total once the pass has ended, the bar back at its start.
class OutputProgress {
  public:
    virtual ~OutputProgress() = default;
    virtual void ReportOutput(std::int64_t done, std::int64_t total) = 0;
};

}  // namespace linkscribe
