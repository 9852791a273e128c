#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calls/call.h"

namespace linkscribe {

// The calls of a trace as the window keeps them, for hundreds of thousands of calls: each
// one packed into the bytes of an arena whose blocks never move (numbers as variable-length
// integers, frame numbers as steps from the one before), the texts that repeat from call to
// call (messages, causes, locations, TEIs) kept once in a table. A call is unpacked when it
// is shown.
class CallStore : public CallSink {
  public:
    void CallWritten(const Call& call) override;
    void InterfaceWritten(const InterfaceReport& report) override;

    std::size_t Size() const { return starts_.size(); }
    Call At(std::size_t index) const;
    // The same into call, whose room is reused: for a pass over many calls.
    void Read(std::size_t index, Call& call) const;
    const std::vector<InterfaceReport>& Interfaces() const { return interfaces_; }
    // The kinds of the problems of calls and interfaces that name each frame, by frame number
    // (bit 1 << kind, 0: none; frames beyond the end have none): known without unpacking a
    // call, two bytes a frame.
    const std::vector<ProblemKindSet>& ProblemKinds() const { return problemKinds_; }
    // Memory held for the calls, about.
    std::size_t BytesHeld() const;

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    class Reader;

    std::uint32_t Intern(std::string_view text);
    void Pack(const Call& call, std::string& bytes);
    void NoteProblemFrames(const std::vector<Problem>& problems);

    std::vector<std::uint64_t> starts_;  // block index << 32 | offset in it
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::size_t> blockSizes_;
    std::size_t blockUsed_ = kBlockBytes;
    std::vector<std::string> texts_;
    std::unordered_map<std::string, std::uint32_t> textIds_;
    std::vector<InterfaceReport> interfaces_;
    std::vector<ProblemKindSet> problemKinds_;
    std::string packing_;  // room kept from call to call
};

}  // namespace linkscribe
