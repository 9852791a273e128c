#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace linkscribe {

inline constexpr int kLanguageTextCount = 51;
inline constexpr int kLanguageFileLines = 48;

// The language record's texts by role; the value is the text's number in the record. The
// comment names the file line that fills it.
enum class LanguageText : int {
    NotUsedLine1 = 0,                    // line 1
    ApplicationTitle = 1,                // line 2
    FileMenu = 2,                        // line 3
    OpenItem = 3,                        // line 4
    SaveItem = 4,                        // line 5
    SaveAsItem = 5,                      // line 6
    PrintItem = 6,                       // line 7
    PrinterSetupItem = 7,                // line 8
    ExitItem = 8,                        // line 9
    OptionsMenu = 9,                     // line 10
    CustomizeItem = 10,                  // line 11
    HelpMenuAndItem = 11,                // line 13: the Help menu and the Help item in it
    InfoItem = 12,                       // line 14
    NotUsedLine18 = 13,                  // line 18
    NotUsedLine19 = 14,                  // line 19
    NotUsedLine20 = 15,                  // line 20
    NotUsedLine21 = 16,                  // line 21
    NotUsedLine22 = 17,                  // line 22
    CustomizeCancelButton = 18,          // line 23
    CustomizeOkButton = 19,              // line 24
    OpenHint = 20,                       // line 26
    SaveHintAndPrompt = 21,              // line 27: the Save button's hint, the save prompt's start
    SaveAsHint = 22,                     // line 28
    PrintHint = 23,                      // line 29
    HelpHint = 24,                       // line 31
    StartupSettingsHintAndCaption = 25,  // line 30: the button's hint, the Customize caption
    ExitHint = 26,                       // line 32
    NeverFilled27 = 27,                  // no line fills texts 27 to 29
    NeverFilled28 = 28,
    NeverFilled29 = 29,
    FindItem = 30,                      // line 12
    FindNotFoundEnd = 31,               // line 33: the end of the find's not-found message
    NotUsedLine37 = 32,                 // line 37
    CustomizeTraceFileLabel = 33,       // line 41
    CustomizeTraceFileCheckBox = 34,    // line 42
    NotUsedLine15 = 35,                 // line 15
    FirstMissingScript = 36,            // line 44: the start of the first missing-script message
    MissingScriptSecondLine = 37,       // line 45: the second line of both missing-script messages
    FurtherMissingScript = 38,          // line 46: the start of the further missing-script message
    TraceFileNotFoundEnd = 39,          // line 34: the end of both trace-file-not-found messages
    DefaultTraceFileNotFound = 40,      // line 40: the start of the default trace file's message
    CommandLineTraceFileNotFound = 41,  // line 39: the start of the command-line trace's one
    NotUsedLine47 = 42,                 // line 47
    NotUsedLine48 = 43,                 // line 48
    NotUsedLine35 = 44,                 // line 35
    NotUsedLine36 = 45,                 // line 36
    NotUsedLine25 = 46,                 // line 25
    NotUsedLine16 = 47,                 // line 16
    StatusGroup = 48,                   // line 17
    CustomizeFolderLabel = 49,          // line 38
    CustomizeBrowseButton = 50,         // line 43
};

// The language record: texts 0 to 50.
struct language {
    std::array<std::string, kLanguageTextCount> texts;
    const std::string& operator[](LanguageText text) const {
        return texts[static_cast<std::size_t>(text)];
    }
    std::string& operator[](LanguageText text) { return texts[static_cast<std::size_t>(text)]; }
};

inline constexpr const char* kLanguageFileName = "ISDNlanguage.txt";

// Which language text each of the file's 48 lines fills (line 1 first).
extern const std::array<LanguageText, kLanguageFileLines> kLanguageLineTexts;

// Reads exactly 48 lines of the file at path; missing lines give empty texts and texts
// 27 to 29 stay empty. Throws IoError when the file cannot be opened or read.
language ReadLanguageFile(const std::string& path);

// The texts of the shipped English language file, built into the program, as reading that
// file gives them.
const language& BuiltInLanguageTexts();

// The texts of the language file in programFolder, or the built-in ones when there is no such
// file. Throws IoError when the file is there but cannot be opened or read.
language LoadLanguageTexts(const std::string& programFolder);

}  // namespace linkscribe
