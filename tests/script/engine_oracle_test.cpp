// The engine against the straightforward oracle: random script sets over random frames,
// with scripts edited, removed and created between frames, must give the same bytes and the
// same messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "script/oracle/oracle_engine.h"
#include "script/oracle/random_scripts.h"
#include "script/script_engine.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::RandomScripts;
using test::TempDir;

struct TooManyMessages {};

// Records the messages; a frame whose calls explode is cut short at the same message in both.
struct CappedNotifier : test::RecordingNotifier {
    CappedNotifier() {
        onMessage = [this](const std::string&) {
            if (messages.size() > 100) throw TooManyMessages{};
        };
    }
};

template <typename Engine>
std::string DecodeFrame(Engine& engine, CappedNotifier& notifier, const std::string& path,
                        const std::string& bits, const ScriptFrameFacts& facts = {}) {
    notifier.messages.clear();
    TextFileWriter output;
    output.Create(path);
    try {
        engine.RunScripts(bits, output, "StartScript.txt", facts);
    } catch (const TooManyMessages&) {
    }
    output.Close();
    return test::ReadFileBytes(path);
}

language MessageTexts() {
    language texts;
    texts[LanguageText::FirstMissingScript] = "missing";
    texts[LanguageText::MissingScriptSecondLine] = "second line";
    texts[LanguageText::FurtherMissingScript] = "further";
    return texts;
}

void WriteScript(const TempDir& dir, const std::string& name, const std::string& bytes) {
    dir.Write("ScriptFiles/" + name, bytes);
}

// Half the sets hold element and value lines, half are made only of the older line kinds.
TEST(EngineAgainstOracle, RandomScriptsAndFramesWriteTheSameBytes) {
    constexpr int kScriptSets = 600;
    constexpr int kFramesPerSet = 12;
    int framesWithOutput = 0;
    int framesWithSummary = 0;
    for (int set = 0; set < kScriptSets; ++set) {
        RandomScripts random(static_cast<std::uint32_t>(set / 2), set % 2 == 1);
        TempDir dir;
        for (const auto& [name, bytes] : random.Files()) WriteScript(dir, name, bytes);
        CappedNotifier productMessages;
        CappedNotifier oracleMessages;
        CappedNotifier summaryOnlyMessages;
        ScriptEngine product(productMessages);
        oracle::Engine reference(oracleMessages);
        // The same lines carried out without their text, for the summaries alone.
        ScriptEngine summaryOnly(summaryOnlyMessages);
        summaryOnly.SetDecodeWants({.text = false, .summary = true});
        product.SetUpScriptEngine(dir.Path(), MessageTexts());
        reference.SetUpScriptEngine(dir.Path(), MessageTexts());
        summaryOnly.SetUpScriptEngine(dir.Path(), MessageTexts());
        for (int frame = 0; frame < kFramesPerSet; ++frame) {
            const std::string bits = random.Bits();
            const ScriptFrameFacts facts = random.Facts();
            const std::string got =
                DecodeFrame(product, productMessages, dir.File("a.out"), bits, facts);
            const std::string want =
                DecodeFrame(reference, oracleMessages, dir.File("b.out"), bits, facts);
            ASSERT_EQ(got, want) << "set " << set << " frame " << frame << " bits " << bits;
            ASSERT_EQ(productMessages.messages, oracleMessages.messages)
                << "set " << set << " frame " << frame;
            ASSERT_EQ(product.Summary().Text, reference.Summary().Text)
                << "set " << set << " frame " << frame << " bits " << bits;
            ASSERT_TRUE(product.Summary() == reference.Summary())
                << "set " << set << " frame " << frame << " bits " << bits;
            DecodeFrame(summaryOnly, summaryOnlyMessages, dir.File("c.out"), bits, facts);
            ASSERT_TRUE(summaryOnly.Summary() == product.Summary())
                << "set " << set << " frame " << frame << " bits " << bits;
            ASSERT_EQ(summaryOnlyMessages.messages, productMessages.messages)
                << "set " << set << " frame " << frame;
            if (!got.empty()) ++framesWithOutput;
            if (!product.Summary().Text.empty() || !product.Summary().Fields.empty())
                ++framesWithSummary;
            // Now and then a script changes between frames: rewritten, removed or created.
            const int change = static_cast<int>(bits.size() % 7);
            const int index = static_cast<int>(bits.size() / 8 % RandomScripts::kFileCount);
            const std::string name = RandomScripts::FileName(index);
            if (change == 0) {
                WriteScript(dir, name, random.File(index));
            } else if (change == 1) {
                std::filesystem::remove(dir.File("ScriptFiles/" + name));
            }
            // Looked for now, as at the start of a conversion: the watch's own thread would
            // notice it a moment later.
            product.BeginConversion();
            summaryOnly.BeginConversion();
        }
    }
    // The random scripts must really decode something, or the comparison proves little.
    EXPECT_GT(framesWithOutput, kScriptSets * kFramesPerSet / 3);
    EXPECT_GT(framesWithSummary, kScriptSets * kFramesPerSet / 20) << framesWithSummary;
}

// A matched line longer than the output buffer is formatted apart from it.
TEST(EngineAgainstOracle, PatternLineLongerThanTheOutputBuffer) {
    TempDir dir;
    const std::string description(TextFileWriter::kBufferSize + 100, 'd');
    WriteScript(dir, "StartScript.txt",
                "xxxxxxxx  " + description + " value(1,8)\r\nxxxxxxxx  next value(1,8)\r\n");
    CappedNotifier productMessages;
    CappedNotifier oracleMessages;
    ScriptEngine product(productMessages);
    oracle::Engine reference(oracleMessages);
    product.SetUpScriptEngine(dir.Path(), {});
    reference.SetUpScriptEngine(dir.Path(), {});
    const std::string bits = "1000010100000001";
    const std::string got = DecodeFrame(product, productMessages, dir.File("a.out"), bits);
    EXPECT_EQ(got, DecodeFrame(reference, oracleMessages, dir.File("b.out"), bits));
    EXPECT_EQ(got.size(), 14 + description.size() + 6 + 22);
}

}  // namespace
}  // namespace linkscribe
