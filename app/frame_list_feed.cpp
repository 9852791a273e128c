#include "app/frame_list_feed.h"

namespace linkscribe {

void FrameListFeed::Begin() {
    table_ = std::make_shared<SharedFrameTable>();
    calls_ = std::make_unique<BackgroundCallOverview>();
}

void FrameListFeed::FrameDecoded(const FrameRecord& frame) {
    {
        const std::lock_guard<std::mutex> lock(table_->mutex);
        table_->table.Append(frame);
        table_->roles.push_back(FrameRowRoleOf({.side = frame.Side(),
                                                .message = frame.Field("message"),
                                                .cause = frame.Field("cause"),
                                                .problem = false}));
    }
    calls_->FrameDecoded(frame);
}

}  // namespace linkscribe
