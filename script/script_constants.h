#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkscribe {

// Sizes and names of the script language, shared by the engine's files.
inline constexpr int kOctetBits = 8;
inline constexpr std::size_t kMaxPatternWidth = 8;    // a pattern field has 1 to 8 characters
inline constexpr std::size_t kValueFieldLength = 10;  // "value(d,n)"
inline constexpr std::string_view kScriptFolder = "ScriptFiles";
inline constexpr std::string_view kScriptExtension = ".txt";  // behind a called name
// The file every frame's decoding starts with.
inline const std::string kStartScriptName = "StartScript.txt";

}  // namespace linkscribe
