#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/terminal_output.h"

namespace linkscribe {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitIoError = 1;
inline constexpr int kExitUsage = 2;

// linkscribe-convert without its process: arguments without the program name, the output
// bytes to out (unless -o names a file), messages to err. Progress is drawn on err only when
// showProgress is set (err is a terminal). What goes to a terminal is made safe to read there
// (terminals says which streams are terminals). Returns the exit code.
int RunConvertCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool showProgress, const TerminalStreams& terminals = {});

}  // namespace linkscribe
