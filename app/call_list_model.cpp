#include "app/call_list_model.h"

#include <QCoreApplication>
#include <algorithm>

#include "app/frame_list_model.h"
#include "app/view_text.h"
#include "calls/call_records.h"
#include "calls/frame_list.h"
#include "common/byte_sink.h"

namespace linkscribe {

namespace {
QString Text(const std::string& bytes) {
    return ViewTextFromBytes(bytes);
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

// A problem a line, for the hint of a cell that cuts them short.
QString ProblemLines(const std::vector<Problem>& problems, std::uint64_t leftOut) {
    QStringList lines;
    for (const Problem& problem : problems) lines << Text(problem.text);
    if (leftOut > 0)
        lines << QCoreApplication::translate("CallListModel", "and %1 more").arg(leftOut);
    return lines.join(QLatin1Char('\n'));
}

void AddFrames(std::vector<std::int32_t>& frames, const std::vector<Problem>& problems) {
    for (const Problem& problem : problems)
        frames.insert(frames.end(), problem.frames.begin(), problem.frames.end());
}
}  // namespace

void CallListModel::SetCalls(CallStore calls, bool interfacesNamed) {
    beginResetModel();
    calls_ = std::move(calls);
    interfacesNamed_ = interfacesNamed;
    cachedRow_ = -1;
    endResetModel();
}

CallListModel::RowKind CallListModel::KindOf(int row) const {
    if (row <= 0) return RowKind::kAllFrames;
    return row <= InterfaceRows() ? RowKind::kInterface : RowKind::kCall;
}

const Call& CallListModel::Cached(int row) const {
    if (row != cachedRow_) {
        cached_ = calls_.At(static_cast<std::size_t>(row - 1 - InterfaceRows()));
        cachedRow_ = row;
    }
    return cached_;
}

std::optional<Call> CallListModel::CallOf(int row) const {
    if (KindOf(row) != RowKind::kCall || row >= rowCount()) return std::nullopt;
    return Cached(row);
}

std::vector<std::int32_t> CallListModel::FramesOf(int row) const {
    std::vector<std::int32_t> frames;
    if (row >= rowCount()) return frames;
    switch (KindOf(row)) {
        case RowKind::kAllFrames:
            return frames;
        case RowKind::kInterface: {
            const InterfaceReport& report = calls_.Interfaces()[static_cast<std::size_t>(row - 1)];
            for (const InterfaceEvent& event : report.events) frames.push_back(event.frame);
            AddFrames(frames, report.problems);
            break;
        }
        case RowKind::kCall: {
            const Call& call = Cached(row);
            for (const CallMessage& message : call.messages) frames.push_back(message.frame);
            AddFrames(frames, call.problems);
            break;
        }
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

void CallListModel::WriteCsv(const WriteBytes& write, std::string_view trace) const {
    const TraceLabel label{std::string(trace), interfacesNamed_};
    write(std::string(kCallCsvHeader) + std::string(kNativeLineEnd));
    for (std::size_t i = 0; i < calls_.Size(); ++i)
        write(CallCsvLine(calls_.At(i), label, AppendWindows1252) + std::string(kNativeLineEnd));
    for (const InterfaceReport& report : calls_.Interfaces())
        write(InterfaceCsvLine(report, label, AppendWindows1252) + std::string(kNativeLineEnd));
}

int CallListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(calls_.Size()) + InterfaceRows() + 1;
}

int CallListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CallListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const bool tip = role == Qt::ToolTipRole;
    switch (KindOf(index.row())) {
        case RowKind::kAllFrames:
            if (index.column() != kCall || tip) return {};
            return QCoreApplication::translate("CallListModel", "All frames");
        case RowKind::kInterface: {
            const InterfaceReport& report =
                calls_.Interfaces()[static_cast<std::size_t>(index.row() - 1)];
            switch (index.column()) {
                case kCall:
                    return QCoreApplication::translate("CallListModel", "Interface");
                case kInterface:
                    return interfacesNamed_
                               ? QString::fromStdString(InterfaceName(report.interface))
                               : QString();
                case kMessages:
                    return Text(EventsText(report));
                case kProblems:
                    return tip ? ProblemLines(report.problems, report.problemsLeftOut)
                               : Text(ProblemsText(report.problems, report.problemsLeftOut));
                default:
                    return {};
            }
        }
        case RowKind::kCall:
            break;
    }
    const Call& call = Cached(index.row());
    switch (index.column()) {
        case kCall: {
            QString text = QString::number(call.number);
            if (!call.ended) text += QStringLiteral(" (not ended)");
            return text;
        }
        case kTime:
            return Text(TimesText(call));
        case kInterface:
            return interfacesNamed_ ? QString::fromStdString(InterfaceName(call.interface))
                                    : QString();
        case kTei:
            return Text(call.tei);
        case kCallReference:
            return Text(call.callReference + " " +
                        (call.originator == Party::kUnknown
                             ? ChosenByText(call)
                             : std::string(PartyName(call.originator))));
        case kNumbers:
            return Numbers(call);
        case kOutcome:
            return Text(OutcomeText(call));
        case kTiming:
            return Text(TimingsText(call));
        case kMessages:
            return Text(MessagesText(call));
        case kCause:
            if (!call.cause) return {};
            return tip ? Text(CauseText(*call.cause)) : Text(call.cause->cause);
        case kCharging: {
            QStringList parts;
            if (!call.charge.text.empty()) parts << Text(call.charge.text);
            if (!call.tariff.empty()) parts << Text(call.tariff);
            return parts.join(tip ? QStringLiteral("\n") : QStringLiteral("; "));
        }
        case kProblems:
            return tip ? ProblemLines(call.problems, call.problemsLeftOut)
                       : Text(ProblemsText(call.problems, call.problemsLeftOut));
        default:
            return {};
    }
}

QVariant CallListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[kColumns] = {
        QT_TRANSLATE_NOOP("CallListModel", "Call"),
        QT_TRANSLATE_NOOP("CallListModel", "Time"),
        QT_TRANSLATE_NOOP("CallListModel", "Interface"),
        QT_TRANSLATE_NOOP("CallListModel", "TEI"),
        QT_TRANSLATE_NOOP("CallListModel", "CR"),
        QT_TRANSLATE_NOOP("CallListModel", "Calling \u2192 called"),
        QT_TRANSLATE_NOOP("CallListModel", "Outcome"),
        QT_TRANSLATE_NOOP("CallListModel", "Timing"),
        QT_TRANSLATE_NOOP("CallListModel", "Messages"),
        QT_TRANSLATE_NOOP("CallListModel", "Cause"),
        QT_TRANSLATE_NOOP("CallListModel", "Charging"),
        QT_TRANSLATE_NOOP("CallListModel", "Problems"),
    };
    if (section < 0 || section >= kColumns) return {};
    return QCoreApplication::translate("CallListModel", kTitles[section]);
}

}  // namespace linkscribe
