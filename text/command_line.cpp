#include "text/command_line.h"

namespace linkscribe {

namespace {
constexpr std::string_view kFolderPrefix = "path:";

bool IsFolderArgument(const std::string& argument) {
    return argument.compare(0, kFolderPrefix.size(), kFolderPrefix) == 0;
}
}  // namespace

std::string ProgramFolderFromArguments(const std::string& currentDirectory,
                                       const std::vector<std::string>& arguments) {
    std::string folder = currentDirectory;
    for (const std::string& argument : arguments) {
        if (IsFolderArgument(argument)) folder = argument.substr(kFolderPrefix.size());
    }
    return folder;
}

std::optional<std::string> TraceArgument(const std::vector<std::string>& arguments) {
    if (arguments.empty() || IsFolderArgument(arguments.back())) return std::nullopt;
    return arguments.back();
}

}  // namespace linkscribe
