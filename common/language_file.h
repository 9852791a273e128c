#pragma once

#include <array>
#include <string>

namespace linkscribe {

inline constexpr int kLanguageTextCount = 51;
inline constexpr int kLanguageFileLines = 48;

// The language record: texts 0 to 50, all empty until the language file is read.
struct language {
    std::array<std::string, kLanguageTextCount> texts;
    const std::string& operator[](int n) const { return texts[static_cast<size_t>(n)]; }
    std::string& operator[](int n) { return texts[static_cast<size_t>(n)]; }
};

inline constexpr const char* kLanguageFileName = "ISDNlanguage.txt";

// Which language text each of the file's 48 lines fills (line 1 first).
extern const std::array<int, kLanguageFileLines> kLanguageLineTexts;

// Reads exactly 48 lines of the file at path; missing lines give empty texts and texts
// 27 to 29 stay empty. Throws IoError when the file cannot be opened or read.
language ReadLanguageFile(const std::string& path);

}  // namespace linkscribe
