/*
 * Fills the language record from 48 lines of text, taken either from a language file on disk or
 * from the lines built into the program. Both sources go through the same line-to-text table, so a
 * text lands in the same place whichever is used. The disk file is preferred, and the built-in
 * lines step in only when it does not exist.
 */
#include "common/language_file.h"

#include <cstddef>
#include <string_view>

#include "common/paths.h"
#include "common/text_file.h"

namespace linkscribe {

// The shipped English file's lines, generated from it at build time.
extern const std::array<std::string_view, kLanguageFileLines> kBuiltInLanguageLines;

using enum LanguageText;
const std::array<LanguageText, kLanguageFileLines> kLanguageLineTexts = {
    NotUsedLine1,
    ApplicationTitle,
    FileMenu,
    OpenItem,
    SaveItem,
    SaveAsItem,
    PrintItem,
    PrinterSetupItem,
    ExitItem,
    OptionsMenu,
    CustomizeItem,
    FindItem,
    HelpMenuAndItem,
    InfoItem,
    NotUsedLine15,
    NotUsedLine16,
    StatusGroup,
    NotUsedLine18,
    NotUsedLine19,
    NotUsedLine20,
    NotUsedLine21,
    NotUsedLine22,
    CustomizeCancelButton,
    CustomizeOkButton,
    NotUsedLine25,
    OpenHint,
    SaveHintAndPrompt,
    SaveAsHint,
    PrintHint,
    StartupSettingsHintAndCaption,
    HelpHint,
    ExitHint,
    FindNotFoundEnd,
    TraceFileNotFoundEnd,
    NotUsedLine35,
    NotUsedLine36,
    NotUsedLine37,
    CustomizeFolderLabel,
    CommandLineTraceFileNotFound,
    DefaultTraceFileNotFound,
    CustomizeTraceFileLabel,
    CustomizeTraceFileCheckBox,
    CustomizeBrowseButton,
    FirstMissingScript,
    MissingScriptSecondLine,
    FurtherMissingScript,
    NotUsedLine47,
    NotUsedLine48,
};

language ReadLanguageFile(const std::string& path) {
    language texts;
    TextFileReader reader(path, {.keptLineBytes = kKeptSettingLineBytes});
    for (LanguageText text : kLanguageLineTexts) reader.ReadLine(texts[text]);
    reader.Close();
    return texts;
}

const language& BuiltInLanguageTexts() {
    // Built on the first call and shared by later ones.
    static const language builtIn = [] {
        language texts;
        for (std::size_t line = 0; line < kLanguageLineTexts.size(); ++line) {
            texts[kLanguageLineTexts[line]] = kBuiltInLanguageLines[line];
        }
        return texts;
    }();
    return builtIn;
}

language LoadLanguageFile(const std::string& path) {
    // Returns a copy, so a caller's changes leave the shared record alone.
    if (!FileExists(path)) return BuiltInLanguageTexts();
    return ReadLanguageFile(path);
}

language LoadLanguageTexts(const std::string& programFolder) {
    return LoadLanguageFile(SupportFilePath(programFolder, kLanguageFileName));
}

}  // namespace linkscribe
