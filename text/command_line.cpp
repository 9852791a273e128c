/*
 * Picks the program folder and the trace file out of the argument list by whether an argument
 * starts with the folder prefix.
 */
#include "text/command_line.h"

#include <algorithm>

#include "common/paths.h"

namespace linkscribe {

namespace {
constexpr std::string_view kFolderPrefix = "path:";

bool IsFolderArgument(const std::string& argument) {
    // An argument shorter than the prefix compares unequal, so "pat" is no folder argument.
    return argument.compare(0, kFolderPrefix.size(), kFolderPrefix) == 0;
}
}  // namespace

std::string ProgramFolderFromArguments(const std::function<std::string()>& defaultFolder,
                                       const std::vector<std::string>& arguments) {
    std::optional<std::string> folder;
    for (const std::string& argument : arguments) {
        if (IsFolderArgument(argument)) folder = argument.substr(kFolderPrefix.size());
    }
    // A bare prefix gives an empty folder, which still counts as given, so defaultFolder is not
    // called.
    return folder ? *folder : defaultFolder();
}

std::optional<std::string> TraceArgument(const std::vector<std::string>& arguments) {
    if (arguments.empty() || IsFolderArgument(arguments.back())) return std::nullopt;
    return arguments.back();
}

std::optional<std::string> MissingTraceArgument(const std::vector<std::string>& arguments) {
    std::optional<std::string> trace = TraceArgument(arguments);
    if (trace && FileExists(*trace)) return std::nullopt;
    return trace;
}

std::vector<std::string> ArgumentsBehindOptions(std::vector<std::string> arguments) {
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    // A second "--" stays in the list, and so do the arguments before the first.
    if (end != arguments.end()) arguments.erase(end);
    return arguments;
}

}  // namespace linkscribe
