#pragma once

#include <string>

#include "common/byte_sink.h"

namespace linkscribe {

// Copies what a pipe (a FIFO, a pipe reached as /dev/stdin) carries, up to the end its writer
// makes, into sink. The open never waits for a writer: a pipe that nothing writes into is
// refused ("Cannot read file '<path>': nothing writes into this pipe"). Throws IoError.
void CopyPipe(const std::string& path, ByteSink& sink);

inline constexpr char kNoPipeWriter[] = "nothing writes into this pipe";

}  // namespace linkscribe
