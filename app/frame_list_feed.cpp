#include "app/frame_list_feed.h"

namespace linkscribe {

void SharedFrameTable::MarkProblems(const std::vector<ProblemKindSet>& byFrame) {
    const std::lock_guard<std::mutex> lock(mutex);
    problems = RowProblemKinds(table, byFrame);
    for (std::size_t row = 0; row < problems.size() && row < roles.size(); ++row) {
        if (problems[row] != 0)
            roles[row] = FrameRowRoleOf({.side = {}, .message = {}, .cause = {}, .problem = true});
    }
}

void FrameListFeed::Begin(OverviewOptions options) {
    table_ = std::make_shared<SharedFrameTable>();
    calls_ = std::make_unique<BackgroundCallOverview>(options);
}

void FrameListFeed::FrameDecoded(const FrameRecord& frame) {
    {
        const std::lock_guard<std::mutex> lock(table_->mutex);
        table_->table.Append(frame);
        table_->fields.Append(*frame.summary);
        table_->roles.push_back(FrameRowRoleOf({.side = frame.Side(),
                                                .message = frame.Field("message"),
                                                .cause = frame.Field("cause"),
                                                .problem = false}));
    }
    calls_->FrameDecoded(frame);
}

}  // namespace linkscribe
