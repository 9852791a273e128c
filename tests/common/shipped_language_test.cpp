// The shipped language files: read by the real reader, each text where it belongs, and every
// message composed from them reads as a whole sentence.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/language_file.h"
#include "common/text_file.h"
#include "script/script_engine.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// LINKSCRIBE_SOURCE_DIR has to be a string literal, since the compiler joins it to the rest of the
// path. The tests thus read the files in the source tree, not installed copies.
const std::string kEnglish = LINKSCRIBE_SOURCE_DIR "/ISDNlanguage.txt";
const std::string kGerman = LINKSCRIBE_SOURCE_DIR "/languages/de/ISDNlanguage.txt";

// Lines that fill no text anyone sees; they hold a placeholder that says so.
constexpr int kUnusedLines[] = {1, 15, 16, 18, 19, 20, 21, 22, 25, 35, 36, 37, 47, 48};

// The engine's two missing-script messages, as it shows them with these texts.
std::vector<std::string> MissingScriptMessages(const language& texts) {
    // The start script calls one and two, and neither is written to the folder, so a single run
    // meets two missing scripts. That is what brings out both messages: the first names 'one.txt',
    // the second speaks of another script file.
    TempDir program;
    program.Write("ScriptFiles/StartScript.txt",
                  "xxxxxxxx  script(one)\r\nxxxxxxxx  script(two)\r\n");
    // Stands before the engine, which is given it by reference, so that it is destroyed after the
    // engine.
    test::RecordingNotifier notifier;
    ScriptEngine engine(notifier);
    // The texts go in here, before the run, so the messages come out in the language under test.
    engine.SetUpScriptEngine(program.Path(), texts);
    TextFileWriter output;
    output.Create(program.File("out.txt"));
    // Run only for its messages: what lands in out.txt is not looked at.
    engine.RunScripts("0000000100000010", output, "StartScript.txt");
    output.Close();
    return notifier.messages;
}

// Holds both what Compose builds and what a test case expects, so the two can be compared field by
// field. It must stay an aggregate, as both sides fill it with designated initializers, which have
// to follow the order of the fields.
struct Messages {
    std::vector<std::string> customizeCaptions;  // window, labels, check box, buttons
    std::string savePrompt, commandLineTraceMissing, defaultTraceMissing, findMissed;
    std::vector<std::string> missingScripts;
};

// Composed as the main window and the Customize dialog compose them, here on the record
// without a window (the quoted names between " '" and "' "); the window itself shows them in
// tests/app/shipped_language_window_test.cpp.
Messages Compose(const language& texts) {
    using enum LanguageText;
    // For English, savePrompt joins "Save File", " '", "call.sup" and "'?" into "Save File
    // 'call.sup'?", so the blanks and quotes come from here and not from the language file.
    // findMissed wraps SETUP in std::string because no string stands to its left, and two plain
    // literals cannot be added. It keeps its leading blank, as nothing comes before the quoted
    // name.
    return {
        .customizeCaptions = {texts[StartupSettingsHintAndCaption], texts[CustomizeFolderLabel],
                              texts[CustomizeTraceFileLabel], texts[CustomizeTraceFileCheckBox],
                              texts[CustomizeBrowseButton], texts[CustomizeOkButton],
                              texts[CustomizeCancelButton]},
        .savePrompt = texts[SaveHintAndPrompt] + " '" + "call.sup" + "'?",
        .commandLineTraceMissing = texts[CommandLineTraceFileNotFound] + " '" + "gone.trc" + "' " +
                                   texts[TraceFileNotFoundEnd],
        .defaultTraceMissing = texts[DefaultTraceFileNotFound] + " '" + "gone.trc" + "' " +
                               texts[TraceFileNotFoundEnd],
        .findMissed = " '" + std::string("SETUP") + "' " + texts[FindNotFoundEnd],
        .missingScripts = MissingScriptMessages(texts),
    };
}

// Looks at the raw bytes first and only then goes through ReadLanguageFile, so a fault in the
// file's form shows up by itself and not as an odd text later.
TEST(ShippedLanguageFiles, AreFortyEightWindowsLinesWithEveryLineFilled) {
    for (const std::string& path : {kEnglish, kGerman}) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadFileBytes(path);
        std::vector<std::string> lines;
        size_t start = 0;
        // Cuts at CR LF only. With "ab\r\ncd\r\n" start goes 0, 4, 8 and ends at the size; a tail
        // without CR LF is not collected and leaves start short of the size. A lone CR or LF stays
        // inside its line, where the character check below finds it.
        for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF";
        // An ASSERT, as the line numbers reported below mean nothing when the count is off. It
        // leaves the whole test, so a wrong count in the English file also keeps the German one
        // from being looked at.
        ASSERT_EQ(lines.size(), 48u);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_FALSE(line.empty()) << "line " << i + 1;
            // The test for empty comes first because front() and back() are undefined on an empty
            // string; an empty line is already reported above.
            EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' '))
                << "blank at an end of line " << i + 1;
            // Unsigned, because where char is signed a byte such as 0xf6 would be negative and
            // fail the comparison with 0x20.
            for (unsigned char c : line) {
                // Printable Windows-1252: no control characters, none of its five holes.
                const bool hole = c == 0x81 || c == 0x8d || c == 0x8f || c == 0x90 || c == 0x9d;
                EXPECT_TRUE(c >= 0x20 && c != 0x7f && !hole) << "line " << i + 1 << ": " << line;
            }
        }
        const language texts = ReadLanguageFile(path);
        for (int line : kUnusedLines) {
            const std::string& text = texts[kLanguageLineTexts[static_cast<size_t>(line - 1)]];
            EXPECT_TRUE(!text.empty() && text.front() == '(' && text.back() == ')')
                << "line " << line;
        }
    }
    // The English file exists twice, and both copies must be changed together, byte for byte.
    EXPECT_EQ(ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/languages/en/ISDNlanguage.txt"),
              ReadFileBytes(kEnglish));
}

TEST(ShippedLanguageFiles, EnglishKeepsTheBuiltInCaptionsAndHints) {
    const language texts = ReadLanguageFile(kEnglish);
    using enum LanguageText;
    // Holds a selection of the texts, not the full set; a text left out here can change without
    // failing this test.
    const std::pair<LanguageText, const char*> builtIn[] = {
        {ApplicationTitle, "LinkScribe"},
        {FileMenu, "&File"},
        {OpenItem, "&Open..."},
        {SaveItem, "&Save"},
        {SaveAsItem, "Save &As..."},
        {PrintItem, "&Print"},
        {PrinterSetupItem, "Prin&ter Setup..."},
        {ExitItem, "&Exit"},
        {OptionsMenu, "&Options"},
        {CustomizeItem, "&Customize..."},
        {FindItem, "&Find..."},
        {HelpMenuAndItem, "&Help"},
        {InfoItem, "&Info..."},
        {StatusGroup, "&Status"},
        {OpenHint, "Open File"},
        {SaveHintAndPrompt, "Save File"},
        {SaveAsHint, "Save File As"},
        {PrintHint, "Print File"},
        {StartupSettingsHintAndCaption, "Startup Settings"},
        {HelpHint, "Help"},
        {ExitHint, "Exit"},
    };
    // The number printed on failure is the enumerator's value. It need not be the line in the
    // file, since kLanguageLineTexts maps one to the other.
    for (auto [text, caption] : builtIn) {
        EXPECT_EQ(texts[text], caption) << "text " << static_cast<int>(text);
    }
}

// Captions shown side by side must not share an access key.
TEST(ShippedLanguageFiles, AccessKeysDifferWithinEachMenuAndTheCustomizeDialog) {
    using enum LanguageText;
    // HelpMenuAndItem stands in two groups because one text serves as menu title and as item, so
    // its key must fit both. StartupSettingsHintAndCaption is left out of the dialog's group: it
    // has no access key and would fail the search for '&'.
    const std::vector<std::vector<LanguageText>> groups = {
        {FileMenu, OptionsMenu, HelpMenuAndItem},
        {OpenItem, SaveItem, SaveAsItem, PrintItem, PrinterSetupItem, ExitItem},
        {CustomizeItem, FindItem},
        {HelpMenuAndItem, InfoItem},
        {CustomizeFolderLabel, CustomizeTraceFileLabel, CustomizeTraceFileCheckBox,
         CustomizeBrowseButton, CustomizeOkButton, CustomizeCancelButton},
    };
    for (const std::string& path : {kEnglish, kGerman}) {
        const language texts = ReadLanguageFile(path);
        for (const std::vector<LanguageText>& group : groups) {
            // Starts afresh for each group, as the same key may be used again in another menu.
            std::string keys;
            for (LanguageText text : group) {
                const int number = static_cast<int>(text);
                const size_t amp = texts[text].find('&');
                // Must stop the test here: npos + 1 wraps to 0, so the text's first character
                // would pass for its key.
                ASSERT_NE(amp, std::string::npos) << path << ": text " << number;
                // The key is the character after the first '&', in lower case because access keys
                // ignore case: "Save &As..." gives 'a'. The cast to unsigned char is needed as
                // tolower is undefined for negative values other than EOF.
                const char key = static_cast<char>(
                    std::tolower(static_cast<unsigned char>(texts[text][amp + 1])));
                // Looks before it adds, so a key meets only those of earlier captions. The German
                // dialog gathers s, t, b, w, o, a without a repeat.
                EXPECT_EQ(keys.find(key), std::string::npos) << path << ": text " << number;
                keys += key;
            }
        }
    }
}

TEST(ShippedLanguageFiles, ComposedMessagesReadAsSentences) {
    struct Case {
        std::string path;
        Messages expected;
    };
    // The German texts are Windows-1252 bytes, written as escapes. The literal is split after \xf6
    // because a hex escape takes in the hex digits that follow, and the next letters are "ff";
    // after \xe4 come 'h' or 'u', which are none. The script messages break their lines with a
    // lone CR.
    const Case cases[] = {
        {kEnglish,
         {.customizeCaptions = {"Startup Settings", "Default &Folder:", "Default &Trace File:",
                                "Default Trace File &enabled", "&Browse...", "&OK", "&Cancel"},
          .savePrompt = "Save File 'call.sup'?",
          .commandLineTraceMissing = "The trace file 'gone.trc' was not found.",
          .defaultTraceMissing = "The default trace file 'gone.trc' was not found.",
          .findMissed = " 'SETUP' was not found between the cursor and the end of the text.",
          .missingScripts = {"Cannot find the script file 'one.txt'\r"
                             "Decoding goes on without it; this is not reported again.",
                             "Cannot find another script file either.\r"
                             "Decoding goes on without it; this is not reported again."}}},
        {kGerman,
         {.customizeCaptions = {"Starteinstellungen", "&Standardordner:", "Standard-&Tracedatei:",
                                "&Beim Start \xf6"
                                "ffnen",
                                "&W\xe4hlen...", "&OK", "&Abbrechen"},
          .savePrompt = "Datei speichern 'call.sup'?",
          .commandLineTraceMissing = "Die Tracedatei 'gone.trc' wurde nicht gefunden.",
          .defaultTraceMissing = "Die Standard-Tracedatei 'gone.trc' wurde nicht gefunden.",
          .findMissed = " 'SETUP' wurde zwischen Cursor und Textende nicht gefunden.",
          .missingScripts =
              {"Die Skriptdatei wurde nicht gefunden: 'one.txt'\r"
               "Die Dekodierung l\xe4uft ohne sie weiter; dies wird nicht noch einmal gemeldet.",
               "Eine weitere Skriptdatei wurde nicht gefunden.\r"
               "Die Dekodierung l\xe4uft ohne sie weiter; dies wird nicht noch einmal gemeldet."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Goes through the real reader and the real engine, so a text filed under the wrong line
        // shows up here as a wrong sentence.
        const Messages shown = Compose(ReadLanguageFile(c.path));
        // Compared one by one rather than as a whole, so that a failure names the message that
        // differs.
        EXPECT_EQ(shown.customizeCaptions, c.expected.customizeCaptions);
        EXPECT_EQ(shown.savePrompt, c.expected.savePrompt);
        EXPECT_EQ(shown.commandLineTraceMissing, c.expected.commandLineTraceMissing);
        EXPECT_EQ(shown.defaultTraceMissing, c.expected.defaultTraceMissing);
        EXPECT_EQ(shown.findMissed, c.expected.findMissed);
        EXPECT_EQ(shown.missingScripts, c.expected.missingScripts);
    }
}

}  // namespace
}  // namespace linkscribe
