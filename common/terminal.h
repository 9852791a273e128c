#pragma once

#include <cstdio>

namespace linkscribe {

// True when the stream is a terminal (progress is only worth drawing there).
bool IsTerminal(std::FILE* stream);
// Bytes pass through unchanged (no CR LF translation on Windows).
void SetBinaryMode(std::FILE* stream);

}  // namespace linkscribe
