#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/byte_sink.h"

namespace linkscribe {

// What the command-line tool's streams are: terminals or not, and whether the terminal takes
// UTF-8 (the locale says so). Files and pipes get the exact bytes; only terminals get text
// made safe to read.
struct TerminalStreams {
    bool out = false;
    bool err = false;
    bool utf8 = false;
    // Standard output is a pipe that holds this many bytes (0: no pipe): no write is larger.
    std::size_t outPipeBytes = 0;
};

// Bytes made safe for a terminal, as they stream in: every control byte other than LF, tab
// and the CR of a CR LF is shown (on a UTF-8 terminal as its visible symbol, U+2400 on, as the
// desktop program shows it; else as ^X); text of Windows-1252 (the decode, the language
// file's messages) is turned into UTF-8 for a UTF-8 terminal and else left as it is, its C1
// bytes shown as \xHH. Text in the system's own encoding (file names) keeps its bytes.
class TerminalText {
  public:
    TerminalText(bool utf8, bool windows1252) : utf8_(utf8), windows1252_(windows1252) {}
    // Appends the safe form of bytes to out; a CR at the end waits for what follows it.
    void Append(std::string_view bytes, std::string& out);
    // The end of the text: a CR still waiting is shown.
    void Finish(std::string& out);

  private:
    void AppendByte(unsigned char byte, std::string& out) const;
    void AppendControl(unsigned char byte, std::string& out) const;
    bool utf8_;
    bool windows1252_;
    bool pendingCr_ = false;
};

// One whole text at once.
std::string ForTerminal(std::string_view text, bool utf8, bool windows1252);

// A sink in front of another that passes TerminalText's safe form of the decode on.
class TerminalSink : public ByteSink {
  public:
    TerminalSink(ByteSink& terminal, bool utf8)
        : ByteSink(terminal.Name()), terminal_(terminal), text_(utf8, true) {}
    void Write(std::string_view bytes) override;
    void Finish();

  private:
    ByteSink& terminal_;
    TerminalText text_;
    std::string buffer_;
};

}  // namespace linkscribe
