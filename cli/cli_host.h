#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "conversion/conversion_host.h"
#include "script/script_engine.h"

namespace linkscribe {

// The progress line on a terminal: the frame count, redrawn at most every 100 ms and only
// once a conversion has run that long.
class TerminalProgress {
  public:
    TerminalProgress(std::ostream& err, bool enabled);
    ~TerminalProgress() { Clear(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    void Show(std::int64_t frames);
    void Clear();

  private:
    std::ostream& err_;
    bool enabled_;
    bool shown_ = false;
    size_t width_ = 0;
    std::chrono::steady_clock::time_point next_;
};

// The command-line side of a conversion: the frames found so far on the terminal, gone when
// the conversion has finished.
class CliHost : public ConversionHost {
  public:
    explicit CliHost(TerminalProgress& progress) : progress_(progress) {}
    void ReportProgress(const ConversionProgress& progress) override;

  private:
    TerminalProgress& progress_;
};

// The engine's information messages on standard error, one line each, CR as a line break;
// on a terminal (terminal set) made safe to read there, their Windows-1252 text as UTF-8 where
// the terminal takes it (utf8).
class CliNotifier : public ScriptNotifier {
  public:
    CliNotifier(std::ostream& err, TerminalProgress& progress, bool terminal = false,
                bool utf8 = false)
        : err_(err), progress_(progress), terminal_(terminal), utf8_(utf8) {}
    void ShowInformation(const std::string& message) override;

  private:
    std::ostream& err_;
    TerminalProgress& progress_;
    bool terminal_;
    bool utf8_;
};

}  // namespace linkscribe
