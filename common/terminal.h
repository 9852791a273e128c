#pragma once

#include <cstdio>

namespace linkscribe {

// True when the stream is a terminal (progress is only worth drawing there, and text is made
// safe to read there).
bool IsTerminal(std::FILE* stream);
// Whether the terminal takes UTF-8: the locale's character set (LC_ALL, LC_CTYPE, LANG) is
// UTF-8; on Windows, the console's output code page is.
bool TerminalTakesUtf8();
// Bytes pass through unchanged (no CR LF translation on Windows).
void SetBinaryMode(std::FILE* stream);
// A write into a pipe nobody reads fails with EPIPE instead of ending the process.
void IgnoreBrokenPipe();

}  // namespace linkscribe
