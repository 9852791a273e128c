#pragma once

#include <cstdio>

namespace linkscribe {

// True when the stream is a terminal (progress is only worth drawing there).
bool IsTerminal(std::FILE* stream);
// Bytes pass through unchanged (no CR LF translation on Windows).
void SetBinaryMode(std::FILE* stream);
// A write into a pipe nobody reads fails with EPIPE instead of ending the process.
void IgnoreBrokenPipe();

}  // namespace linkscribe
