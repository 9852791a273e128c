// The shipped scripts give the fields the overview reads, and on the sample traces of sound
// calls it finds no layer-2 problem.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calls/call_overview.h"
#include "calls/overview_fixture.h"
#include "conversion/convert_trace.h"
#include "support/fake_conversion_host.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"

namespace linkscribe {
namespace {

using FieldMap = std::map<std::string, std::string>;

// Copies the summary fields of each decoded frame into a map, in the order the frames arrive, so
// that frame n of a trace is found at index n - 1 after the conversion.
struct FieldRecorder : FrameObserver {
    void FrameDecoded(const FrameRecord& frame) override {
        frames.emplace_back(frame.summary->Fields.begin(), frame.summary->Fields.end());
    }
    std::vector<FieldMap> frames;
};

// The example converted with the shipped scripts, receiver-ready frames kept.
void Convert(const char* example, FrameObserver& observer) {
    test::RecordingNotifier notifier;
    // A new engine for each conversion, so no script state passes from one example to the next.
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(LINKSCRIBE_SOURCE_DIR, language{});
    test::FakeConversionHost host;
    // The converted text is not looked at; the tests read what the observer was given.
    test::StringSink output;
    ConversionOptions options;
    // The table of expected fields relies on this: it has an RR as frame 6 of outgoing-call.trc.
    options.filter = FrameFilter({.noReceiverReady = false});
    options.decodedFrames = &observer;
    ConvertTrace(host, engine, std::string(LINKSCRIBE_SOURCE_DIR "/examples/") + example, output,
                 options);
}

// Only the fields named in expected, and each with its text.
FieldMap Picked(const FieldMap& fields, const FieldMap& expected) {
    // A field the frame lacks becomes "(none)", so a case can also demand that it is absent, as
    // for "ns" in the RR frame. Fields the case does not name are left out, so a script may give
    // more of them without breaking the test.
    FieldMap picked;
    for (const auto& [name, text] : expected) {
        const auto found = fields.find(name);
        picked[name] = found == fields.end() ? "(none)" : found->second;
    }
    return picked;
}

TEST(ShippedScripts, NameTheLayerTwoFactsAndTheCauseLocation) {
    // The frame number counts from 1, as the frames do in the output.
    struct Case {
        const char* example;
        int frame;
        FieldMap fields;
    };
    const Case cases[] = {
        {"outgoing-call.trc",
         1,
         {{"sapi", "63"},
          {"tei", "127"},
          {"l2", "UI"},
          {"tei message", "ID request"},
          {"ri", "14940"}}},
        {"outgoing-call.trc", 2, {{"tei message", "ID assigned"}, {"ri", "14940"}, {"ai", "64"}}},
        {"outgoing-call.trc", 3, {{"sapi", "0"}, {"tei", "64"}, {"l2", "SABME"}}},
        {"outgoing-call.trc", 4, {{"l2", "UA"}}},
        {"outgoing-call.trc", 5, {{"l2", "I"}, {"ns", "0"}, {"nr", "0"}, {"message", "SETUP"}}},
        {"outgoing-call.trc", 6, {{"l2", "RR"}, {"nr", "1"}, {"ns", "(none)"}}},
        {"outgoing-call.trc",
         22,
         {{"l2", "I"},
          {"ns", "2"},
          {"nr", "5"},
          {"cause", "16 normal call clearing"},
          {"cause location", "user"}}},
        {"outgoing-call.trc", 30, {{"l2", "DISC"}}},
        {"incoming-call.trc", 32, {{"tei message", "ID check request"}, {"ai", "127"}}},
        {"incoming-call.trc", 33, {{"tei message", "ID check response"}}},
        {"rejected-call.trc",
         23,
         {{"cause", "1 unallocated (unassigned) number"},
          {"cause location", "public network serving the local user"}}},
    };
    // Several cases read the same example; each example is converted the first time it is needed
    // and its frames are kept here.
    std::map<std::string, std::vector<FieldMap>> converted;
    for (const Case& c : cases) {
        if (!converted.contains(c.example)) {
            FieldRecorder recorder;
            Convert(c.example, recorder);
            converted[c.example] = recorder.frames;
        }
        const std::vector<FieldMap>& frames = converted[c.example];
        // An ASSERT, because the index on the next line would otherwise run past the end when a
        // trace gives fewer frames than expected.
        ASSERT_LE(c.frame, static_cast<int>(frames.size())) << c.example;
        EXPECT_EQ(Picked(frames[static_cast<std::size_t>(c.frame - 1)], c.fields), c.fields)
            << c.example << " frame " << c.frame;
    }
}

// Each of the three calls comes in three trace formats, and each must decode well enough for the
// link checks to follow it.
TEST(ShippedScripts, SoundSampleTracesShowNoLinkProblem) {
    for (const char* example :
         {"outgoing-call.trc", "outgoing-call-capidog.log", "outgoing-call-watchusb.log",
          "incoming-call.trc", "incoming-call-capidog.log", "incoming-call-watchusb.log",
          "rejected-call.trc", "rejected-call-capidog.log", "rejected-call-watchusb.log"}) {
        test::Collected found;
        CallOverview overview(found);
        Convert(example, overview);
        // Tells the overview that the trace has ended, and comes before found is read.
        overview.Finish();
        // The text after << is evaluated only when the check fails, and then there is a report, so
        // front() is not called on an empty list.
        EXPECT_TRUE(found.interfaces.empty())
            << example << ": " << found.interfaces.front().problems.front().text;
        // Without a call found, the check above would also pass for a trace from which nothing was
        // decoded.
        EXPECT_FALSE(found.calls.empty()) << example;
    }
}

}  // namespace
}  // namespace linkscribe
