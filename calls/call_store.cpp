/*
 * Packs calls into byte runs and unpacks them on request. CallWritten has Pack write a call into a
 * scratch string, copies that to the end of the current block and notes where it starts; Read goes
 * to that start and takes the values back through a Reader. The bytes carry no field names or
 * markers, so Pack and Read must handle the same fields in the same order and change together.
 * Repeating texts are stored as indexes into a table shared by the calls, which therefore only
 * grows.
 */
#include "calls/call_store.h"

#include <cstring>

namespace linkscribe {

namespace {
// Seven bits a byte, lowest first, the top bit set on each byte but the last: 300 becomes 0xac
// 0x02, and 0 is a single zero byte.
void PutNumber(std::string& bytes, std::uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

// -1 (nothing) as 0, the others one up.
void PutOptional(std::string& bytes, std::int64_t value) {
    // The shift keeps "nothing" to one byte; -1 cast as it is would take ten.
    PutNumber(bytes, static_cast<std::uint64_t>(value + 1));
}

// The length goes first, so a text may hold any byte, and an empty one costs a single zero.
void PutText(std::string& bytes, std::string_view text) {
    PutNumber(bytes, text.size());
    bytes.append(text);
}
}  // namespace

// Walks one packed call. Nothing marks the call's end: the reader stays inside it because Read
// asks for exactly the values Pack wrote.
class CallStore::Reader {
  public:
    Reader(const CallStore& store, const char* at) : store_(store), at_(at) {}
    std::uint64_t Number() {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at_++);
            // Widened before the shift, as a large value needs shifts beyond the 32 bits of an
            // int.
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
    }
    std::int64_t Optional() { return static_cast<std::int64_t>(Number()) - 1; }
    // Into text, whose room is reused.
    void Text(std::string& text) {
        // Read first, because Number moves at_ on to where the characters begin.
        const std::size_t size = Number();
        text.assign(at_, size);
        at_ += size;
    }
    // The reference points into the table, which a later Intern may move, so Read copies the text
    // at once.
    const std::string& Interned() { return store_.texts_[Number()]; }
    template <typename Enum>
    Enum As() {
        return static_cast<Enum>(Number());
    }

  private:
    const CallStore& store_;
    const char* at_;
};

std::uint32_t CallStore::Intern(std::string_view text) {
    // The id offered is the table's size before the text is added, which is the index it gets
    // below. A known text keeps its old id and leaves the table as it is.
    const auto [known, fresh] =
        textIds_.try_emplace(std::string(text), static_cast<std::uint32_t>(texts_.size()));
    if (fresh) texts_.emplace_back(text);
    return known->second;
}

void CallStore::Pack(const Call& call, std::string& bytes) {
    auto interned = [&](std::string_view text) { PutNumber(bytes, Intern(text)); };
    auto cause = [&](const CallCause& each) {
        interned(each.cause);
        interned(each.location);
        interned(each.message);
        // Through 32 bits first: a negative frame then takes five bytes instead of ten, and the
        // cast back in Read restores it.
        PutNumber(bytes, static_cast<std::uint32_t>(each.frame));
        PutNumber(bytes, static_cast<std::uint8_t>(each.sender));
    };
    PutNumber(bytes, static_cast<std::uint32_t>(call.number));
    PutNumber(bytes, call.interface.card);
    PutNumber(bytes, call.interface.port);
    interned(call.tei);
    PutText(bytes, call.callReference);
    PutNumber(bytes, static_cast<std::uint8_t>(call.originator));
    PutNumber(bytes, static_cast<unsigned char>(call.flag));
    PutText(bytes, call.firstTime);
    PutText(bytes, call.lastTime);
    PutText(bytes, call.calling);
    PutText(bytes, call.called);
    PutText(bytes, call.connected);
    PutNumber(bytes, call.messages.size());
    // Starting from 0 makes the first step the whole frame number: frames 1000, 1003 and 1010 are
    // written as 1000, 3 and 7.
    std::int64_t before = 0;
    for (const CallMessage& message : call.messages) {
        // Frames come in order: the step from the one before, which is small.
        PutNumber(bytes, static_cast<std::uint64_t>(message.frame - before));
        before = message.frame;
        // Bit 0 is the repeat, bits 1 to 3 the sender, the rest the text's id: id 5, sender 2,
        // repeated gives 80 + 4 + 1 = 85. A sender value must stay below 8 or it would run into
        // the id.
        PutNumber(bytes, std::uint64_t{Intern(message.message)} << 4 |
                             static_cast<std::uint64_t>(message.sender) << 1 |
                             (message.repeated ? 1 : 0));
    }
    PutNumber(bytes, call.cause ? 1 : 0);
    if (call.cause) cause(*call.cause);
    PutNumber(bytes, call.otherCauses.size());
    for (const CallCause& each : call.otherCauses) cause(each);
    const Charge& charge = call.charge;
    PutText(bytes, charge.text);
    interned(charge.kind);
    PutText(bytes, charge.amount);
    interned(charge.currency);
    PutText(bytes, charge.units);
    interned(charge.state);
    PutNumber(bytes, static_cast<std::uint32_t>(charge.frame));
    PutText(bytes, call.tariff);
    PutNumber(bytes, static_cast<std::uint8_t>(call.outcome));
    PutOptional(bytes, call.timings.response);
    PutOptional(bytes, call.timings.alerting);
    PutOptional(bytes, call.timings.answer);
    PutOptional(bytes, call.timings.duration);
    PutNumber(bytes, static_cast<std::uint32_t>(call.timings.digits));
    PutNumber(bytes, call.problems.size());
    for (const Problem& problem : call.problems) {
        PutNumber(bytes, static_cast<std::uint8_t>(problem.kind));
        PutText(bytes, problem.text);
        PutNumber(bytes, problem.frames.size());
        for (const std::int32_t frame : problem.frames)
            PutNumber(bytes, static_cast<std::uint32_t>(frame));
    }
    PutNumber(bytes, call.problemsLeftOut);
    PutNumber(bytes, call.ended ? 1 : 0);
}

void CallStore::NoteProblemFrames(const std::vector<Problem>& problems) {
    for (const Problem& problem : problems) {
        for (const std::int32_t frame : problem.frames) {
            // A negative number would turn into a huge index below.
            if (frame < 0) continue;
            const auto at = static_cast<std::size_t>(frame);
            // Grows just far enough: frame 12 makes 13 entries, and the new ones in between start
            // without kinds.
            if (at >= problemKinds_.size()) problemKinds_.resize(at + 1);
            problemKinds_[at] |= KindBit(problem.kind);
        }
    }
}

void CallStore::InterfaceWritten(const InterfaceReport& report) {
    interfaces_.push_back(report);
    NoteProblemFrames(report.problems);
}

void CallStore::CallWritten(const Call& call) {
    NoteProblemFrames(call.problems);
    packing_.clear();
    Pack(call, packing_);
    const std::size_t size = packing_.size();
    // A call is never split over two blocks; what is left of the old block stays unused.
    // blockUsed_ starts out as a full block, so the first call opens one without a special case.
    if (blockUsed_ + size > kBlockBytes) {
        // A call larger than a block gets one of its own size.
        const std::size_t block = size > kBlockBytes ? size : kBlockBytes;
        blocks_.push_back(std::make_unique<char[]>(block));
        blockSizes_.push_back(block);
        blockUsed_ = 0;
    }
    std::memcpy(blocks_.back().get() + blockUsed_, packing_.data(), size);
    // The third block at offset 500 gives 2 << 32 | 500. The offset fits its half, since a call
    // only joins a block that stays within kBlockBytes.
    starts_.push_back(static_cast<std::uint64_t>(blocks_.size() - 1) << 32 | blockUsed_);
    blockUsed_ += size;
}

Call CallStore::At(std::size_t index) const {
    Call call;
    Read(index, call);
    return call;
}

// The index must be below Size(). The call may still hold an earlier one, so lists are resized and
// values overwritten rather than added to.
void CallStore::Read(std::size_t index, Call& call) const {
    const std::uint64_t start = starts_[index];
    Reader in(*this, blocks_[start >> 32].get() + (start & 0xffffffffu));
    auto cause = [&](CallCause& each) {
        each.cause = in.Interned();
        each.location = in.Interned();
        each.message = in.Interned();
        each.frame = static_cast<std::int32_t>(in.Number());
        each.sender = in.As<Party>();
    };
    call.number = static_cast<std::int32_t>(in.Number());
    call.interface.card = static_cast<std::uint8_t>(in.Number());
    call.interface.port = static_cast<std::uint8_t>(in.Number());
    call.tei = in.Interned();
    in.Text(call.callReference);
    call.originator = in.As<Party>();
    call.flag = static_cast<char>(in.Number());
    in.Text(call.firstTime);
    in.Text(call.lastTime);
    in.Text(call.calling);
    in.Text(call.called);
    in.Text(call.connected);
    call.messages.resize(in.Number());
    std::int64_t frame = 0;
    for (CallMessage& message : call.messages) {
        frame += static_cast<std::int64_t>(in.Number());
        message.frame = static_cast<std::int32_t>(frame);
        const std::uint64_t packed = in.Number();
        message.message = texts_[packed >> 4];
        message.sender = static_cast<Party>(packed >> 1 & 7);
        message.repeated = (packed & 1) != 0;
    }
    if (in.Number() != 0) {
        // An existing cause is kept and filled again, which saves the room of its strings.
        if (!call.cause) call.cause.emplace();
        cause(*call.cause);
    } else {
        // Without this, the cause of the call read before would remain.
        call.cause.reset();
    }
    call.otherCauses.resize(in.Number());
    for (CallCause& each : call.otherCauses) cause(each);
    Charge& charge = call.charge;
    in.Text(charge.text);
    charge.kind = in.Interned();
    in.Text(charge.amount);
    charge.currency = in.Interned();
    in.Text(charge.units);
    charge.state = in.Interned();
    charge.frame = static_cast<std::int32_t>(in.Number());
    in.Text(call.tariff);
    call.outcome = in.As<CallOutcome>();
    call.timings.response = in.Optional();
    call.timings.alerting = in.Optional();
    call.timings.answer = in.Optional();
    call.timings.duration = in.Optional();
    call.timings.digits = static_cast<int>(in.Number());
    call.problems.resize(in.Number());
    for (Problem& problem : call.problems) {
        problem.kind = in.As<ProblemKind>();
        in.Text(problem.text);
        problem.frames.resize(in.Number());
        for (std::int32_t& each : problem.frames) each = static_cast<std::int32_t>(in.Number());
    }
    call.problemsLeftOut = static_cast<std::uint32_t>(in.Number());
    call.ended = in.Number() != 0;
}

std::size_t CallStore::BytesHeld() const {
    std::size_t bytes = starts_.capacity() * sizeof(std::uint64_t) +
                        problemKinds_.capacity() * sizeof(ProblemKindSet);
    for (const std::size_t size : blockSizes_) bytes += size;
    // Each text has two string objects, one in the table and one as the map's key. Interface
    // reports are not counted.
    for (const std::string& text : texts_) bytes += sizeof(std::string) * 2 + text.capacity();
    return bytes;
}

}  // namespace linkscribe
