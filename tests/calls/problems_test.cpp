// The problems the overview finds, each kind from a crafted frame sequence, and the sequences
// of a sound link that must show none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/overview_fixture.h"

namespace linkscribe {
namespace {

using test::Collected;
using test::Fields;
using test::Frame;
using test::Join;
using test::kNetwork;
using test::kUser;
using test::Message;
using test::Overview;
using test::Tei;

// Frames as a trace taken on the user side shows them: sent by the user, received from the
// network. Commands and responses name their side (Q.921 3.3.2), supervisory frames do not.
const char* Direction(bool user) {
    // The words are those of a trace taken at the user's end, so the same side value gives both
    // the direction and, in Command and Response, the side named in the fields.
    return user ? "send" : "receive";
}
// The side goes into the "command" field, while Response puts it into "response". The frames built
// here therefore say both who sent them and whether they ask or answer.
Frame Command(bool user, Fields fields) {
    return {"", Direction(user),
            Join(fields, {{"frame", "command"}, {"command", user ? kUser : kNetwork}})};
}
Frame Response(bool user, Fields fields) {
    return {"", Direction(user),
            Join(fields, {{"frame", "response"}, {"response", user ? kUser : kNetwork}})};
}
Frame I(bool user, int ns, int nr, Fields more = {}) {
    return Command(user, Join(test::Link("I", "64", ns, nr), more));
}
// Built without Command or Response, so the direction alone tells the side. The -1 fills the place
// of N(S), since supervisory frames carry N(R) but no N(S).
Frame S(bool user, const char* kind, int nr) {
    return {"", Direction(user), test::Link(kind, "64", -1, nr)};
}
Frame Sabme(bool user) {
    return Command(user, test::Link("SABME", "64"));
}
Frame Ua(bool user) {
    return Response(user, test::Link("UA", "64"));
}
// Used for DM and FRMR, which Q.921 defines as responses; a SABME or DISC has to go through
// Command instead.
Frame U(bool user, const char* kind) {
    return Response(user, test::Link(kind, "64"));
}
// The direction is fixed to receive because the messages built with it (ID assigned, ID denied, ID
// remove, ID check request) go from the network to the user.
Frame Management(const char* message, const char* ri, const char* ai) {
    return {"", "receive", Tei(message, ri, ai)};
}

// Named so that a call such as I(kFromUser, 0, 0) shows its side; a bare true would not.
constexpr bool kFromUser = true;
constexpr bool kFromNetwork = false;

// The reference can be changed so that two SETUPs with the same N(S) differ in content. User
// messages in these tests pass "0" as the third argument and network messages "1".
Fields SetupMessage(const char* reference = "1") {
    return Message("64", reference, "0", "SETUP", kUser);
}

// Kind and text are put into one string, so a single comparison checks both. Where the text itself
// begins with the name of the kind, the expected string has it twice, as in "not ended: not ended:
// no RELEASE COMPLETE after frame 2".
std::vector<std::string> Texts(const std::vector<Problem>& problems) {
    std::vector<std::string> texts;
    for (const Problem& problem : problems)
        texts.push_back(std::string(ProblemKindName(problem.kind)) + ": " + problem.text);
    return texts;
}

// Joins the problems of the interfaces in the order they were reported. The tests compare whole
// lists, so an extra problem or another order fails as well as a missing one.
std::vector<std::string> InterfaceProblems(const Collected& found) {
    std::vector<std::string> texts;
    for (const InterfaceReport& report : found.interfaces) {
        const std::vector<std::string> more = Texts(report.problems);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

// Kept apart from InterfaceProblems because a problem belongs either to an interface or to a call,
// or shows up at both, and the tests check which.
std::vector<std::string> CallProblems(const Collected& found) {
    std::vector<std::string> texts;
    for (const Call& call : found.calls) {
        const std::vector<std::string> more = Texts(call.problems);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

// A link set up, the frames given, and the link released again.
std::vector<Frame> OnALink(std::vector<Frame> frames) {
    // The SABME and UA become frames 1 and 2, so the first frame given is frame 3 in the expected
    // texts. The closing DISC and UA add no problem of their own.
    frames.insert(frames.begin(), {Sabme(kFromUser), Ua(kFromNetwork)});
    frames.push_back(Command(kFromUser, test::Link("DISC", "64")));
    frames.push_back(Ua(kFromNetwork));
    return frames;
}

// Each case runs one frame sequence through the overview and states the complete list of interface
// problems; an empty list means the sequence is sound.
TEST(Problems, OfLayerTwoAndTeiManagement) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<std::string> problems;  // the interface's
        // Left at its default except in the case that plays a trace thinned by a filter, where
        // allFrames is false and gaps in the numbering prove nothing.
        OverviewOptions options = {};
    };
    std::vector<Frame> wrapping;
    // For i = 127, 128 and 129 the N(S) is 127, 0 and 1. The second 0 is the number due after 127,
    // so it must count neither as a gap nor as a repeat of the first frame.
    for (int i = 0; i < 130; ++i) wrapping.push_back(I(kFromUser, i % 128, 0));
    // Frame numbers in the texts count from 1 over the whole sequence. In the first case the link
    // takes frames 1 and 2 and seven frames follow, so the DM is frame 9. After a link reset the
    // numbering starts again, so N(S)=0 is right once more. With N(S)=0 sent, N(S)=1 is due and 2
    // skips it; V(S) is then 1, so N(R)=5 acknowledges frames not sent. A new TEI assignment is a
    // duplicate only while the TEI is still assigned: after "ID remove" TEI 65 may go to Ri 8.
    const Case cases[] = {
        {"a sound link, then a DM while it is up",
         OnALink({I(kFromUser, 0, 0), S(kFromNetwork, "RR", 1), I(kFromNetwork, 0, 1),
                  S(kFromUser, "RR", 1), I(kFromUser, 1, 1), I(kFromNetwork, 1, 2),
                  U(kFromNetwork, "DM")}),
         {"DM: DM from the network side: the link is not established (frame 9)"}},
        {"sequence numbers wrap at 128", OnALink(wrapping), {}},
        {"a link re-established while up",
         OnALink({I(kFromUser, 0, 0), Sabme(kFromNetwork), Ua(kFromUser), I(kFromUser, 0, 0)}),
         {"link reset: link re-established while up: SABME from the network side (frame 4)"}},
        {"a SABME without answer sent again",
         {Sabme(kFromUser), Sabme(kFromUser), Ua(kFromNetwork)},
         {"retransmission: SABME from the user side sent again without UA (frames 1, 2)"}},
        {"an I frame sent again, and a REJ",
         OnALink({I(kFromUser, 0, 0), I(kFromUser, 1, 0), S(kFromNetwork, "REJ", 1),
                  I(kFromUser, 1, 0), I(kFromUser, 2, 0)}),
         {"REJ: REJ N(R)=1 from the network side (frame 5)",
          "retransmission: I frame N(S)=1 from the user side sent again (frames 4, 6)"}},
        {"a busy receiver",
         OnALink({I(kFromUser, 0, 0), S(kFromNetwork, "RNR", 1), S(kFromUser, "RR", 0),
                  S(kFromNetwork, "RR", 1)}),
         {"receiver not ready: receiver not ready from the network side, frames 4 to 6"}},
        {"a busy receiver to the end",
         {Sabme(kFromUser), Ua(kFromNetwork), S(kFromNetwork, "RNR", 0)},
         {"receiver not ready: receiver not ready from the network side from frame 3 to the "
          "end of the trace"}},
        {"a frame rejected",
         OnALink({I(kFromUser, 0, 0), U(kFromNetwork, "FRMR")}),
         {"FRMR: FRMR from the network side (frame 4)"}},
        {"a SABME refused",
         {Sabme(kFromUser), U(kFromNetwork, "DM")},
         {"DM: DM from the network side: the SABME of frame 1 refused (frame 2)"}},
        {"a DM in answer to DISC is none",
         {Sabme(kFromUser), Ua(kFromNetwork), Command(kFromUser, test::Link("DISC", "64")),
          U(kFromNetwork, "DM")},
         {}},
        {"N(S) skips a number",
         OnALink({I(kFromUser, 0, 0), I(kFromUser, 2, 0)}),
         {"sequence error: N(S)=2 from the user side where N(S)=1 was due (frame 4)"}},
        {"N(R) acknowledges what was never sent",
         OnALink({I(kFromUser, 0, 0), I(kFromNetwork, 0, 5)}),
         {"sequence error: N(R)=5 from the network side acknowledges frames never sent, V(A)=0 "
          "V(S)=1 (frame 4)"}},
        {"a gap that a call-reference filter made is no error",
         OnALink({I(kFromUser, 0, 0), I(kFromUser, 2, 0), I(kFromNetwork, 0, 5)}),
         {},
         {.allFrames = false}},
        {"another I frame with the same N(S) is no retransmission",
         OnALink({I(kFromUser, 0, 0, SetupMessage("1")), I(kFromUser, 0, 0, SetupMessage("2"))}),
         {"sequence error: N(S)=0 from the user side where N(S)=1 was due (frame 4)"}},
        {"TEI management",
         {Management("ID assigned", "4660", "65"), Management("ID assigned", "7", "65"),
          Management("ID denied", "5", "127"), Management("ID remove", "0", "65"),
          Management("ID assigned", "8", "65"), Management("ID check request", "0", "127"),
          Management("ID assigned", "9", "65"), Management("ID remove", "0", "127")},
         {"TEI assigned twice: TEI 65 assigned twice, to Ri 4660 and Ri 7 (frames 1, 2)",
          "TEI denied: TEI request denied (Ri 5, frame 3)", "TEI removed: TEI 65 removed (frame 4)",
          "TEI removed: all TEIs removed (frame 8)"}},
    };
    for (const Case& c : cases) {
        const Collected found = Overview(c.frames, c.options);
        // An EXPECT, so that the remaining cases still run after a failure; the name tells which
        // case it was.
        EXPECT_EQ(InterfaceProblems(found), c.problems) << c.name;
    }
}

// These frames leave the direction empty and carry a layer-3 message alone, so the side in the
// texts comes from the message's kUser or kNetwork.
TEST(Problems, OfLayerThreeInTheirCalls) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<std::string> problems;  // the calls'
    };
    // The fixed TEI 64 and reference 1 are those of the SETUP below, so the network's messages
    // join the call that it opens.
    auto network = [](const char* message, Fields more = {}) {
        return Frame{"", "", Message("64", "1", "1", message, kNetwork, more)};
    };
    const Frame setup{"", "", SetupMessage()};
    const Frame complete{"", "", Message("64", "1", "0", "RELEASE COMPLETE", kUser)};
    // Causes 16 and 31 clear a call normally and give nothing, 57 is abnormal, and 102 and 19
    // count as timer expiry. A STATUS is a problem with cause 98 but not with cause 30, which
    // answers an enquiry. The frame named is that of the message with the cause: with SETUP 1,
    // ALERTING 2 and DISCONNECT 3, it is frame 3.
    const Case cases[] = {
        {"normal clearing",
         {setup, network("DISCONNECT", {{"cause", "16 normal call clearing"}}),
          network("RELEASE", {{"cause", "31 normal, unspecified"}}), complete},
         {}},
        {"abnormal clearing",
         {setup, network("RELEASE COMPLETE", {{"cause", "57 bearer capability not authorized"}})},
         {"abnormal clearing: abnormal clearing: cause 57 bearer capability not authorized in "
          "RELEASE COMPLETE from the network side (frame 2)"}},
        {"a timer expired",
         {setup, network("DISCONNECT", {{"cause", "102 recovery on timer expiry"}}), complete},
         {"timer expiry: timer expiry: cause 102 recovery on timer expiry in DISCONNECT from the "
          "network side (frame 2)"}},
        {"no answer",
         {setup, network("ALERTING"),
          network("DISCONNECT", {{"cause", "19 no answer from user (user alerted)"}}), complete},
         {"timer expiry: timer expiry: cause 19 no answer from user (user alerted) in DISCONNECT "
          "from the network side (frame 3)"}},
        {"STATUS with a cause, and one that answers an enquiry",
         {setup, network("STATUS", {{"cause", "98 message not compatible with call state"}}),
          network("STATUS", {{"cause", "30 response to STATUS ENQUIRY"}}), complete},
         {"STATUS: STATUS with cause 98 message not compatible with call state from the network "
          "side (frame 2)"}},
        {"never ended",
         {setup, network("CALL PROCEEDING")},
         {"not ended: not ended: no RELEASE COMPLETE after frame 2"}},
        {"a SETUP without answer sent again",
         {setup, setup, complete},
         {"timer expiry: SETUP from the user side sent again without an answer (frames 1, 2)"}},
    };
    for (const Case& c : cases) {
        const Collected found = Overview(c.frames);
        EXPECT_EQ(CallProblems(found), c.problems) << c.name;
    }
}

TEST(Problems, AMessageAfterReleaseCompleteIsTheInterfaces) {
    const Collected found = Overview({
        {"", "", SetupMessage("4")},
        {"", "", Message("64", "4", "1", "RELEASE COMPLETE", kNetwork)},
        {"", "",
         Message("64", "4", "1", "STATUS", kNetwork,
                 {{"cause", "81 invalid call reference value"}})},
    });
    // The STATUS in frame 3 uses the reference of a call that has ended. It must not open a second
    // call, so its problem goes to the interface, with the frames of the RELEASE COMPLETE and of
    // the STATUS.
    ASSERT_EQ(found.calls.size(), 1u);
    EXPECT_EQ(InterfaceProblems(found),
              (std::vector<std::string>{"after RELEASE COMPLETE: STATUS on CR 4 (TEI 64) from the "
                                        "network side after the call's RELEASE COMPLETE (frames 2, "
                                        "3)"}));
}

// A frame sent again carries no new message; a link reset hits every call open on it.
TEST(Problems, LayerTwoProblemsOfACallsFrames) {
    const Collected found = Overview(OnALink({
        I(kFromUser, 0, 0, SetupMessage()),
        I(kFromUser, 0, 0, SetupMessage()),
        I(kFromNetwork, 0, 1, Message("64", "1", "1", "CONNECT", kNetwork)),
        Sabme(kFromNetwork),
        Ua(kFromUser),
        I(kFromUser, 0, 0, Message("64", "1", "0", "RELEASE COMPLETE", kUser)),
    }));
    ASSERT_EQ(found.calls.size(), 1u);
    const Call& call = found.calls[0];
    // SETUP, its repeat, CONNECT and RELEASE COMPLETE: the repeated message stays in the list and
    // is marked, not dropped.
    ASSERT_EQ(call.messages.size(), 4u);
    EXPECT_TRUE(call.messages[1].repeated);
    EXPECT_EQ(call.timings.response, -1);  // no times in these frames
    EXPECT_EQ(
        CallProblems(found),
        (std::vector<std::string>{
            "retransmission: I frame N(S)=0 from the user side sent again (frames 3, 4)",
            "link reset: link re-established while up: SABME from the network side (frame 6)"}));
    // The CONNECT decides the outcome; neither the repeat nor the reset changes it.
    EXPECT_EQ(call.outcome, CallOutcome::kAnswered);

    // However often the link is reset under a call, the call has one problem of it.
    std::vector<Frame> resets = {I(kFromUser, 0, 0, SetupMessage())};
    // Each round adds two frames. The SETUP is frame 3, so the twelve SABMEs are frames 4, 6 and
    // so on to 26; the call's text names the first ten, up to 22, and then puts "...".
    for (int i = 0; i < 12; ++i) resets.insert(resets.end(), {Sabme(kFromNetwork), Ua(kFromUser)});
    resets.push_back(I(kFromUser, 0, 0, Message("64", "1", "0", "RELEASE COMPLETE", kUser)));
    const Collected reset = Overview(OnALink(resets));
    ASSERT_EQ(reset.calls.size(), 1u);
    EXPECT_EQ(CallProblems(reset),
              (std::vector<std::string>{"link reset: link re-established while up 12 times during "
                                        "the call (frames 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, "
                                        "...)"}));
    // The interface, unlike the call, keeps one problem for each of the twelve resets.
    EXPECT_EQ(reset.interfaces.at(0).problems.size(), 12u);
}

}  // namespace
}  // namespace linkscribe
