/*
 * Takes frames apart into flat lists in Add and rebuilds them one at a time in Read. Characters go
 * into one buffer and field spans into one list, so a frame itself holds only numbers and
 * positions.
 */
#include "calls/copied_frames.h"

namespace linkscribe {

void CopiedFrames::Add(const FrameRecord& frame) {
    Frame copy;
    copy.headerOffset = frame.headerOffset;
    copy.number = frame.number;
    copy.card = static_cast<std::uint8_t>(frame.cardNumber);
    copy.port = static_cast<std::uint8_t>(frame.portNumber);
    copy.time = texts_.Keep(frame.timeText);
    copy.direction = texts_.Keep(frame.directionWord);
    copy.summary = texts_.Keep(frame.summary->Text);
    // Taken before the loop adds its spans: with 6 held and 2 fields to come, the pairs are at 6,
    // 7 and 8, 9.
    copy.firstField = static_cast<std::uint32_t>(fields_.size());
    copy.fieldCount = static_cast<std::uint32_t>(frame.summary->Fields.size());
    for (const auto& [name, text] : frame.summary->Fields) {
        fields_.push_back(texts_.Keep(name));
        fields_.push_back(texts_.Keep(text));
    }
    frames_.push_back(copy);
}

void CopiedFrames::Clear() {
    texts_.Clear();
    frames_.clear();
    fields_.clear();
}

void CopiedFrames::Read(const Frame& frame, FrameRecord& record, FrameSummary& summary) const {
    summary.Text = texts_.Text(frame.summary);
    // The summary still has the fields of the frame before, perhaps more of them.
    summary.Fields.resize(frame.fieldCount);
    for (std::uint32_t i = 0; i < frame.fieldCount; ++i) {
        summary.Fields[i].first = texts_.Text(fields_[frame.firstField + 2 * i]);
        summary.Fields[i].second = texts_.Text(fields_[frame.firstField + 2 * i + 1]);
    }
    record.number = frame.number;
    record.headerOffset = frame.headerOffset;
    record.cardNumber = frame.card;
    record.portNumber = frame.port;
    record.timeText = texts_.Text(frame.time);
    record.directionWord = texts_.Text(frame.direction);
}

}  // namespace linkscribe
