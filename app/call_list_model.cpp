#include "app/call_list_model.h"

#include <QCoreApplication>
#include <algorithm>

#include "app/view_text.h"
#include "calls/filter_subjects.h"

namespace linkscribe {

namespace {
QString Text(const std::string& bytes) {
    return ViewTextFromBytes(bytes);
}

QString Messages(const Call& call) {
    QString text;
    for (const std::string& message : call.messages) {
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += Text(message);
    }
    return text;
}

QString Times(const Call& call) {
    if (call.lastTime == call.firstTime) return Text(call.firstTime);
    return Text(call.firstTime) + QStringLiteral(" to ") + Text(call.lastTime);
}

QString Numbers(const Call& call) {
    QString text;
    if (!call.calling.empty() || !call.called.empty()) {
        text = Text(call.calling) + QStringLiteral(" \u2192 ") + Text(call.called);
    }
    if (!call.connected.empty()) {
        if (!text.isEmpty()) text += QStringLiteral("  ");
        text += QStringLiteral("connected ") + Text(call.connected);
    }
    return text;
}
}  // namespace

void CallListModel::SetCalls(std::vector<Call> calls) {
    beginResetModel();
    std::erase_if(calls, [](const Call& call) { return call.answered; });
    calls_ = std::move(calls);
    filtered_ = false;
    shown_.clear();
    endResetModel();
}

const Call* CallListModel::CallOf(int row) const {
    if (row <= 0 || row >= rowCount()) return nullptr;
    const auto at = static_cast<std::size_t>(row - 1);
    return &calls_[filtered_ ? shown_[at] : at];
}

int CallListModel::CallNumber(int row) const {
    return filtered_ ? static_cast<int>(shown_[static_cast<std::size_t>(row - 1)]) + 1 : row;
}

int CallListModel::NumberOf(const Call* call) const {
    if (call == nullptr || calls_.empty() || call < &calls_.front() || call > &calls_.back()) {
        return 0;
    }
    return static_cast<int>(call - calls_.data()) + 1;
}

int CallListModel::RowOf(const Call* call) const {
    const int number = NumberOf(call);
    if (number == 0) return 0;
    const auto index = static_cast<std::uint32_t>(number - 1);
    if (!filtered_) return number;
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), index);
    return at != shown_.end() && *at == index ? static_cast<int>(at - shown_.begin()) + 1 : 0;
}

void CallListModel::SetFilter(const DisplayFilter* filter,
                              const std::function<bool(std::int32_t frame)>& passesFrame) {
    beginResetModel();
    filtered_ = filter != nullptr && !filter->IsEmpty();
    shown_.clear();
    if (filtered_) {
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const Call& call = calls_[i];
            const bool passes = filter->Matches(CallSubject(call)) ||
                                std::any_of(call.frames.begin(), call.frames.end(), passesFrame);
            if (passes) shown_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    endResetModel();
}

int CallListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(filtered_ ? shown_.size() : calls_.size()) + 1;
}

int CallListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CallListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const Call* call = CallOf(index.row());
    if (call == nullptr) {
        if (index.column() != kCall) return {};
        return QCoreApplication::translate("CallListModel", "All frames");
    }
    switch (index.column()) {
        case kCall: {
            QString text = QString::number(CallNumber(index.row()));
            if (!call->ended) text += QStringLiteral(" (not ended)");
            return text;
        }
        case kTime:
            return Times(*call);
        case kTei:
            return Text(call->tei);
        case kCallReference:
            return Text(call->callReference) + QStringLiteral(" ") + Text(call->originator);
        case kNumbers:
            return Numbers(*call);
        case kMessages:
            return Messages(*call);
        case kCause:
            return Text(call->cause);
        case kCharging:
            return Text(call->charging);
        default:
            return {};
    }
}

QVariant CallListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[kColumns] = {
        QT_TRANSLATE_NOOP("CallListModel", "Call"),
        QT_TRANSLATE_NOOP("CallListModel", "Time"),
        QT_TRANSLATE_NOOP("CallListModel", "TEI"),
        QT_TRANSLATE_NOOP("CallListModel", "CR"),
        QT_TRANSLATE_NOOP("CallListModel", "Calling \u2192 called"),
        QT_TRANSLATE_NOOP("CallListModel", "Messages"),
        QT_TRANSLATE_NOOP("CallListModel", "Cause"),
        QT_TRANSLATE_NOOP("CallListModel", "Charging"),
    };
    if (section < 0 || section >= kColumns) return {};
    return QCoreApplication::translate("CallListModel", kTitles[section]);
}

}  // namespace linkscribe
