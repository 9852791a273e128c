/*
 * Turns the list of calls into table cells, with row 0 standing for all frames and each later row
 * for one call. SetCalls filters the list and replaces it as a whole within a model reset; the
 * view then asks for sizes, titles and cells. The shift by one between rows and the vector is made
 * in CallOf and rowCount, which must agree. Cell texts are built on each request and not stored.
 */
#include "app/call_list_model.h"

#include <QCoreApplication>

#include "app/view_text.h"

namespace linkscribe {

namespace {
QString Text(const std::string& bytes) {
    return ViewTextFromBytes(bytes);
}

// Joins the names in their order: SETUP and CONNECT give "SETUP, CONNECT".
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

// With calling 10, called 20 and connected 21 this gives "10 → 20  connected 21". If just one of
// the first two is known, the arrow still shows on which side it stands; with none of the three
// the cell is empty.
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
    // Dropped before the list is stored, so the row numbers run without gaps over the calls that
    // remain.
    std::erase_if(calls, [](const Call& call) { return call.answered; });
    calls_ = std::move(calls);
    endResetModel();
}

const Call* CallListModel::CallOf(int row) const {
    // Row n is calls_[n - 1]: with three calls, rows 1 to 3 have a call, while 0 and 4 give null.
    if (row <= 0 || row > static_cast<int>(calls_.size())) return nullptr;
    return &calls_[static_cast<std::size_t>(row - 1)];
}

int CallListModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, hence 0 under a valid parent. An empty list still has its one row
    // for all frames.
    return parent.isValid() ? 0 : static_cast<int>(calls_.size()) + 1;
}

int CallListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CallListModel::data(const QModelIndex& index, int role) const {
    // The tooltip repeats the cell's text, so that a cell cut off by a narrow column can be read.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const Call* call = CallOf(index.row());
    if (call == nullptr) {
        if (index.column() != kCall) return {};
        return QCoreApplication::translate("CallListModel", "All frames");
    }
    switch (index.column()) {
        case kCall: {
            QString text = QString::number(index.row());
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
    // The macro only marks the titles for translation; the lookup happens at each request below.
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
