#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace linkscribe {

// "path:" at the start of an argument (exact, case-sensitive) makes it a folder argument.
// The program folder: the text behind the last folder argument, else what defaultFolder
// gives (called only then: it may make the user's program folder).
std::string ProgramFolderFromArguments(const std::function<std::string()>& defaultFolder,
                                       const std::vector<std::string>& arguments);
// The trace file named by the last argument; none when there is no argument or the last one
// is a folder argument.
std::optional<std::string> TraceArgument(const std::vector<std::string>& arguments);
// The trace argument when it names no file (the program would ask about it in a box); none
// when there is no trace argument or its file exists.
std::optional<std::string> MissingTraceArgument(const std::vector<std::string>& arguments);
// The arguments as the program reads them: a first "--" only ends the options (a trace
// named like an option follows it) and is no argument itself.
std::vector<std::string> ArgumentsBehindOptions(std::vector<std::string> arguments);

}  // namespace linkscribe
