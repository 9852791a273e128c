#include "calls/copied_frames.h"

namespace linkscribe {

CopiedFrames::Span CopiedFrames::Keep(std::string_view text) {
    const Span span{static_cast<std::uint32_t>(bytes_.size()),
                    static_cast<std::uint32_t>(text.size())};
    bytes_.append(text);
    return span;
}

void CopiedFrames::Add(const FrameRecord& frame) {
    Frame copy;
    copy.headerOffset = frame.headerOffset;
    copy.number = frame.number;
    copy.card = static_cast<std::uint8_t>(frame.cardNumber);
    copy.port = static_cast<std::uint8_t>(frame.portNumber);
    copy.time = Keep(frame.timeText);
    copy.direction = Keep(frame.directionWord);
    copy.summary = Keep(frame.summary->Text);
    copy.firstField = static_cast<std::uint32_t>(fields_.size());
    copy.fieldCount = static_cast<std::uint32_t>(frame.summary->Fields.size());
    for (const auto& [name, text] : frame.summary->Fields) {
        fields_.push_back(Keep(name));
        fields_.push_back(Keep(text));
    }
    frames_.push_back(copy);
}

void CopiedFrames::Clear() {
    bytes_.clear();
    frames_.clear();
    fields_.clear();
}

void CopiedFrames::Read(const Frame& frame, FrameRecord& record, FrameSummary& summary) const {
    summary.Text = Text(frame.summary);
    summary.Fields.resize(frame.fieldCount);
    for (std::uint32_t i = 0; i < frame.fieldCount; ++i) {
        summary.Fields[i].first = Text(fields_[frame.firstField + 2 * i]);
        summary.Fields[i].second = Text(fields_[frame.firstField + 2 * i + 1]);
    }
    record.number = frame.number;
    record.headerOffset = frame.headerOffset;
    record.cardNumber = frame.card;
    record.portNumber = frame.port;
    record.timeText = Text(frame.time);
    record.directionWord = Text(frame.direction);
}

}  // namespace linkscribe
