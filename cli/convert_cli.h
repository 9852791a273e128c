#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace linkscribe {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitIoError = 1;
inline constexpr int kExitUsage = 2;

// linkscribe-convert without its process: arguments without the program name, the output
// bytes to out (unless -o names a file), messages to err. Progress is drawn on err only when
// showProgress is set (err is a terminal). Returns the exit code.
int RunConvertCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool showProgress);

}  // namespace linkscribe
