#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calls/call_overview.h"

namespace linkscribe::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A frame as the shipped scripts' summary fields and the reader describe it.
struct Frame {
    const char* time = "";
    const char* direction = "";
    Fields fields;
    int card = 1;
    int port = 1;
};

inline constexpr const char* kUser = "user->network";
inline constexpr const char* kNetwork = "network->user";

inline Fields Join(Fields fields, const Fields& more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// A call control message in an I frame on a TEI; side makes the frame a command of that
// side.
inline Fields Message(const char* tei, const char* reference, const char* flag, const char* message,
                      const char* side, Fields more = {}) {
    return Join({{"tei", tei},
                 {"frame", "command"},
                 {"command", side},
                 {"flag", flag},
                 {"call reference", reference},
                 {"message", message}},
                more);
}

// A layer-2 frame: the kind, and N(S) and N(R) where not negative.
inline Fields Link(const char* kind, const char* tei, int ns = -1, int nr = -1, Fields more = {}) {
    Fields fields = {{"sapi", "0"}, {"tei", tei}, {"l2", kind}};
    if (ns >= 0) fields.emplace_back("ns", std::to_string(ns));
    if (nr >= 0) fields.emplace_back("nr", std::to_string(nr));
    return Join(fields, more);
}

// A TEI management message on SAPI 63, TEI 127.
inline Fields Tei(const char* message, const char* ri, const char* ai) {
    return {{"sapi", "63"},           {"tei", "127"}, {"l2", "UI"},
            {"tei message", message}, {"ri", ri},     {"ai", ai}};
}

struct Collected : CallSink {
    void CallWritten(const Call& call) override { calls.push_back(call); }
    void InterfaceWritten(const InterfaceReport& report) override { interfaces.push_back(report); }
    std::vector<Call> calls;
    std::vector<InterfaceReport> interfaces;
};

// The frames numbered from 1 through an overview, which is finished.
inline Collected Overview(const std::vector<Frame>& frames, OverviewOptions options = {}) {
    Collected collected;
    CallOverview overview(collected, options);
    std::vector<FrameSummary> summaries(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        summaries[i].Fields = frames[i].fields;
        FrameRecord record;
        record.number = static_cast<std::int32_t>(i + 1);
        record.timeText = frames[i].time;
        record.directionWord = frames[i].direction;
        record.cardNumber = frames[i].card;
        record.portNumber = frames[i].port;
        record.summary = &summaries[i];
        overview.FrameDecoded(record);
    }
    overview.Finish();
    return collected;
}

}  // namespace linkscribe::test
