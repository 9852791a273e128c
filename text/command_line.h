#pragma once

#include <optional>
#include <string>
#include <vector>

namespace linkscribe {

// "path:" at the start of an argument (exact, case-sensitive) makes it a folder argument.
// The program folder: the current directory, or the text behind the last folder argument.
std::string ProgramFolderFromArguments(const std::string& currentDirectory,
                                       const std::vector<std::string>& arguments);
// The trace file named by the last argument; none when there is no argument or the last one
// is a folder argument.
std::optional<std::string> TraceArgument(const std::vector<std::string>& arguments);

}  // namespace linkscribe
