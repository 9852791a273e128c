/*
 * Reads the language file line by line into numbered texts, with a table deciding which line fills
 * which text.
 */
#include "common/language_file.h"

#include "common/text_file.h"

namespace linkscribe {

const std::array<int, kLanguageFileLines> kLanguageLineTexts = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 30, 11, 12, 35, 47, 48, 13, 14, 15, 16, 17, 18, 19,
    46, 20, 21, 22, 23, 25, 24, 26, 31, 39, 44, 45, 32, 49, 41, 40, 33, 34, 50, 36, 37, 38, 42, 43,
};

language ReadLanguageFile(const std::string& path) {
    language texts;
    TextFileReader reader(path);
    for (int text : kLanguageLineTexts) reader.ReadLine(texts[text]);
    reader.Close();
    return texts;
}

}  // namespace linkscribe
