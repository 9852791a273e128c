// Every "script ... over the octets ... prints ..." example of the shipped help, and its
// complete example, run through the real script engine: the help must not drift from what
// LinkScribe writes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "script/script_engine.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "text/rtf_reader.h"

namespace linkscribe {
namespace {

using test::ReadFileBytes;
using test::TempDir;

using Lines = std::vector<std::string>;

// Steps by three characters, two digits and a separator, so "02 01" gives 0000001000000001. A
// space at the end, which the patterns below can capture, adds nothing.
std::string BitsOf(const std::string& octets) {
    std::string bits;
    for (size_t i = 0; i + 1 < octets.size(); i += 3) {
        const int value = std::stoi(octets.substr(i, 2), nullptr, 16);
        for (int b = 7; b >= 0; --b) bits += (value >> b) & 1 ? '1' : '0';
    }
    return bits;
}

// The help as paragraphs, code examples (monospaced) told apart from the prose.
struct Paragraph {
    std::string text;
    bool code;
};

std::vector<Paragraph> HelpParagraphs() {
    std::vector<Paragraph> out;
    for (const RtfParagraph& p :
         ReadRtf(ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/ISDNHelp.rtf")).paragraphs) {
        // A paragraph without runs counts as prose, and so does one with a single run that is not
        // monospaced.
        bool code = !p.runs.empty();
        for (const RtfRun& run : p.runs) code = code && run.format.fixedPitch;
        out.push_back({p.PlainText(), code});
    }
    return out;
}

// Walks backwards from paragraph i, over empty prose first, then over the code, inserting in front
// to keep the order of the help. Other prose directly above i gives no lines.
Lines CodeBefore(const std::vector<Paragraph>& help, size_t i) {
    Lines lines;
    while (i > 0 && !help[i - 1].code && help[i - 1].text.empty()) --i;  // the gap after code
    while (i > 0 && help[i - 1].code) lines.insert(lines.begin(), help[--i].text);
    return lines;
}

// Skips no gap: the code must start right behind paragraph i and ends at the first prose
// paragraph, even an empty one.
Lines CodeAfter(const std::vector<Paragraph>& help, size_t i) {
    Lines lines;
    while (i + 1 < help.size() && help[i + 1].code) lines.push_back(help[++i].text);
    return lines;
}

// The lines the scripts write, and the summary they make.
Lines Decode(const std::vector<std::pair<std::string, Lines>>& files, const std::string& bits,
             std::string* summary = nullptr) {
    // A new folder for each call, so no script of an earlier example is left to be found.
    TempDir program;
    for (const auto& [name, lines] : files) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        program.Write("ScriptFiles/" + name, text);
    }
    test::RecordingNotifier notifier;
    // A message from the engine fails the test, even when the output matches.
    notifier.onMessage = [](const std::string& message) { ADD_FAILURE() << message; };
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(program.Path(), language{});
    TextFileWriter output;
    output.Create(program.File("out.txt"));
    engine.RunScripts(bits, output, "StartScript.txt");
    output.Close();
    if (summary != nullptr) *summary = engine.Summary().Text;
    const std::string bytes = ReadFileBytes(program.File("out.txt"));
    Lines lines;
    for (size_t start = 0; start < bytes.size();) {
        // Relies on CR LF behind every line, the last one included; the pair is left out of the
        // result.
        const size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(HelpExamplesTest, EveryExampleDecodesAsTheHelpShows) {
    const std::vector<Paragraph> help = HelpParagraphs();
    // Both "octet" and "octets" match, and a number in brackets may follow them. The end anchor
    // passes over prose that merely mentions such a phrase.
    const std::regex octets(R"(over the octets? ((?:[0-9a-f]{2} ?)+)(?: \(\d+\))? prints$)");
    const std::regex bits(R"(over the bits ([01 ]+) prints$)");
    const std::regex lead(R"(over the octets ((?:[0-9a-f]{2} ?)+):$)");
    // Outlives its paragraph: an introduction ending in a colon sets the octets for later
    // paragraphs that say just "prints".
    std::string leadOctets;
    int examples = 0;
    int summaries = 0;
    for (size_t i = 0; i < help.size(); ++i) {
        if (help[i].code) continue;
        std::smatch m;
        std::string frameBits;
        if (std::regex_search(help[i].text, m, lead)) leadOctets = m[1];
        if (std::regex_search(help[i].text, m, octets)) {
            frameBits = BitsOf(m[1]);
        } else if (std::regex_search(help[i].text, m, bits)) {
            // The help groups the bits with spaces, which the frame must not contain.
            frameBits = std::regex_replace(std::string(m[1]), std::regex(" "), "");
        } else if (help[i].text == "prints") {
            frameBits = BitsOf(leadOctets);
        } else {
            continue;
        }
        SCOPED_TRACE(help[i].text);
        ++examples;
        std::string summary;
        // The script is the code above the sentence, the expected output the code below it.
        EXPECT_EQ(Decode({{"StartScript.txt", CodeBefore(help, i)}}, frameBits, &summary),
                  CodeAfter(help, i));
        // "and makes the summary" after the decode shows the summary line.
        const size_t next = i + CodeAfter(help, i).size() + 2;
        // The index steps over the output and one gap paragraph: with i at 10 and three lines of
        // output at 11 to 13, the gap is 14 and this is 15.
        if (next < help.size() && help[next].text == "and makes the summary") {
            ++summaries;
            EXPECT_EQ(Lines{summary}, CodeAfter(help, next));
        }
    }
    // Without these minimums the test would pass with nothing checked once the help's wording no
    // longer matched the patterns.
    EXPECT_GE(examples, 12) << "the help's examples were not found";
    EXPECT_GE(summaries, 1) << "the help's summary example was not found";
}

TEST(HelpExamplesTest, TheCompleteExampleDecodesAsShown) {
    const std::vector<Paragraph> help = HelpParagraphs();
    std::vector<std::pair<std::string, Lines>> files;
    std::string frame;
    Lines expected;
    // Each phrase introduces a listing in the help, and the second name is the file it is stored
    // as. The help writes a backslash in the path, the file name here a slash, for which
    // TempDir::Write creates the sub-folder.
    const std::pair<const char*, const char*> sources[] = {
        {"StartScript.txt decodes the layer-2", "StartScript.txt"},
        {"q931.txt decodes the message header", "q931.txt"},
        {"q931\\setup.txt (the file", "q931/setup.txt"}};
    for (size_t i = 0; i < help.size(); ++i) {
        for (const auto& [start, name] : sources) {
            if (help[i].text.find(start) != std::string::npos)
                files.push_back({name, CodeAfter(help, i)});
        }
        if (help[i].text.rfind("For the frame ", 0) == 0) {
            // 14 is the length of "For the frame ". In "For the frame 02 01 these" the word behind
            // the octets is found at 19, so 5 characters are taken: "02 01".
            frame = help[i].text.substr(14, help[i].text.find(" these") - 14);
            expected = CodeAfter(help, i);
        }
    }
    // A phrase that is missing, or found in a second paragraph, changes the count and stops the
    // test before it decodes with the wrong scripts.
    ASSERT_EQ(files.size(), 3u);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Decode(files, BitsOf(frame)), expected);
}

}  // namespace
}  // namespace linkscribe
