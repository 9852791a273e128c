#include "cli/cli_host.h"

#include "cli/terminal_output.h"

namespace linkscribe {

namespace {
constexpr std::chrono::milliseconds kRedrawInterval(100);
}

TerminalProgress::TerminalProgress(std::ostream& err, bool enabled)
    : err_(err), enabled_(enabled), next_(std::chrono::steady_clock::now() + kRedrawInterval) {}

void TerminalProgress::Show(const std::string& frames) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + kRedrawInterval;
    const std::string text = "linkscribe-convert: " + frames + " frames";
    err_ << '\r' << text;
    if (text.size() < width_) err_ << std::string(width_ - text.size(), ' ');
    err_.flush();
    width_ = text.size();
    shown_ = true;
}

void TerminalProgress::Clear() {
    if (!shown_) return;
    err_ << '\r' << std::string(width_, ' ') << '\r';
    err_.flush();
    shown_ = false;
    width_ = 0;
}

void CliHost::SetProgressPosition(int position) {
    bar_.SetPosition(position);
    if (position == 0) progress_.Clear();  // the reset at the end of a conversion
}

void CliNotifier::ShowInformation(const std::string& message) {
    progress_.Clear();
    std::string text;
    for (size_t i = 0; i < message.size(); ++i) {
        if (message[i] != '\r') {
            text.push_back(message[i]);
        } else {
            text.push_back('\n');
            if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
        }
    }
    err_ << (terminal_ ? ForTerminal(text, utf8_, true) : text) << '\n';
    err_.flush();
}

}  // namespace linkscribe
