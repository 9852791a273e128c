#pragma once

#include <cstddef>
#include <cstdio>

namespace linkscribe {

// What the conversion asks of a pipe it writes into: enough room that writer and reader need
// not take turns at every 64 KB.
inline constexpr std::size_t kWidePipeBytes = std::size_t{1} << 20;

// When stream is a pipe: widens it towards kWidePipeBytes as far as the system allows
// (/proc/sys/fs/pipe-max-size) and returns the bytes it holds then, so that writes can be
// cut to fit. 0 when the stream is no pipe or its room cannot be told; a pipe that cannot be
// widened is no error.
std::size_t WidenPipe(std::FILE* stream);

}  // namespace linkscribe
