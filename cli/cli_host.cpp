/*
 * Draws the frame count over itself on one terminal line and prints the engine's messages, both
 * through a shared TerminalProgress, so that a message first wipes the count.
 */
#include "cli/cli_host.h"

#include "cli/terminal_output.h"
#include "common/text_file.h"

namespace linkscribe {

namespace {
constexpr std::chrono::milliseconds kRedrawInterval(100);
}

TerminalProgress::TerminalProgress(std::ostream& err, bool enabled)
    : err_(err), enabled_(enabled), next_(std::chrono::steady_clock::now() + kRedrawInterval) {}

void TerminalProgress::Show(std::int64_t frames) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + kRedrawInterval;
    const std::string text = "linkscribe-convert: " + std::to_string(frames) + " frames";
    err_ << '\r' << text;
    // '\r' erases nothing: blanks must cover the tail of a longer earlier line, three of them when
    // 42 characters follow 45.
    if (text.size() < width_) err_ << std::string(width_ - text.size(), ' ');
    err_.flush();
    width_ = text.size();
    shown_ = true;
}

void TerminalProgress::Clear() {
    // Nothing is written unless a count is on screen, so Clear may be called repeatedly.
    if (!shown_) return;
    err_ << '\r' << std::string(width_, ' ') << '\r';
    err_.flush();
    shown_ = false;
    width_ = 0;
}

void CliHost::ReportProgress(const ConversionProgress& progress) {
    if (progress.finished) {
        progress_.Clear();
    } else {
        progress_.Show(progress.framesFound);
    }
}

void CliNotifier::ShowInformation(const std::string& message) {
    progress_.Clear();
    const std::string text = LfLineBreaks(message);
    err_ << (terminal_ ? ForTerminal(text, utf8_, true) : text) << '\n';
    err_.flush();
}

}  // namespace linkscribe
