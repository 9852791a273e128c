#pragma once

#include <optional>
#include <string>

#include "common/io_error.h"
#include "common/transient_file.h"

namespace linkscribe {

inline constexpr char kStandardInput[] = "-";
inline constexpr char kStandardInputName[] = "standard input";

// The trace as the conversion reads it, several times over: the file itself when it is a
// regular file; a pipe (a FIFO, /dev/stdin fed by a pipe) and standard input ("-") are read
// once, to their end, into a private copy in the temporary folder, removed again with this
// object. A device is refused,
// since it may never end, and so is a pipe that nothing writes into, which would never end
// either.
class TraceInput {
  public:
    // Throws IoError naming the trace ("Cannot open file '<trace>': not a regular file" for a
    // device, CopyPipe's message for a pipe without a writer) or, when the copy cannot be
    // made, the temporary folder ("Cannot copy '<trace>' into TMPDIR '/x': <reason>").
    explicit TraceInput(const std::string& trace);
    const std::string& Path() const { return path_; }
    // An error of the conversion as the user should read it: the private copy named as the
    // trace was given.
    IoError NamingTheTrace(const IoError& error) const;

  private:
    std::string trace_;
    std::optional<TransientFile> copy_;
    std::string path_;
};

}  // namespace linkscribe
