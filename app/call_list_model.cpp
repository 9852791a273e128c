/*
 * Presents a CallStore as a flat table: one row for all frames, then the interfaces, then the
 * calls. KindOf, IndexOf and RowOf translate between table rows and store indexes; under a filter
 * they go through two ascending lists of the indexes that SetFilter let pass. The cells, the CSV
 * export and the overview text all use this mapping, so they agree on what a row is. Calls are
 * read from the store on demand, with the last one cached because a view asks for a row cell by
 * cell.
 */
#include "app/call_list_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <sstream>

#include "app/frame_list_model.h"
#include "app/view_text.h"
#include "calls/call_records.h"
#include "calls/filter_subjects.h"
#include "calls/frame_list.h"
#include "common/byte_sink.h"
#include "common/text_file.h"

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
        text +=
            QCoreApplication::translate("CallListModel", "connected %1").arg(Text(call.connected));
    }
    return text;
}

// A problem a line, for the hint of a cell that cuts them short.
QString ProblemLines(const std::vector<Problem>& problems, std::uint64_t leftOut) {
    QStringList lines;
    for (const Problem& problem : problems) lines << Text(problem.text);
    // Two problems with leftOut 3 give three lines, the last being "and 3 more".
    if (leftOut > 0)
        lines << QCoreApplication::translate("CallListModel", "and %1 more").arg(leftOut);
    return lines.join(QLatin1Char('\n'));
}

// frames and those the problems name, ascending, each once.
std::vector<std::int32_t> WithProblemFrames(std::vector<std::int32_t> frames,
                                            const std::vector<Problem>& problems) {
    for (const Problem& problem : problems)
        frames.insert(frames.end(), problem.frames.begin(), problem.frames.end());
    // std::unique drops only equal neighbours, so the sort has to come first: frames 5, 3 and a
    // problem naming 3, 9 give 3, 5, 9.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

// Whether passes holds for one of the frames FramesOf gives of call.
bool AnyFrame(const Call& call, const std::function<bool(std::int32_t frame)>& passes) {
    // Stops at the first hit and builds no sorted list, which counts when SetFilter goes through
    // all calls. It must look at the same frames as FramesOf for a call; change both together.
    for (const CallMessage& message : call.messages) {
        if (passes(message.frame)) return true;
    }
    for (const Problem& problem : call.problems) {
        if (std::any_of(problem.frames.begin(), problem.frames.end(), passes)) return true;
    }
    return false;
}
}  // namespace

void CallListModel::SetCalls(CallStore calls, bool interfacesNamed) {
    beginResetModel();
    calls_ = std::move(calls);
    interfacesNamed_ = interfacesNamed;
    // The filter's lists hold indexes into the old store, so filtering is off until SetFilter is
    // called again.
    filtered_ = false;
    shownInterfaces_.clear();
    shownCalls_.clear();
    // Without this, CallAt would return a call of the old store for the same index.
    cachedIndex_.reset();
    endResetModel();
}

CallListModel::RowKind CallListModel::KindOf(int row) const {
    // There is no check against the end of the table: a row past it counts as a call, so IndexOf
    // has to decide whether the row exists. With two interfaces shown, rows 1 and 2 are interfaces
    // and row 3 is the first call.
    if (row <= 0) return RowKind::kAllFrames;
    return static_cast<std::size_t>(row) <= ShownInterfaces() ? RowKind::kInterface
                                                              : RowKind::kCall;
}

std::optional<std::size_t> CallListModel::IndexOf(int row) const {
    if (row <= 0 || row >= rowCount()) return std::nullopt;
    // With interface 1 and calls 4 and 7 passing the filter, row 3 gives 2 here, then 1 after the
    // one interface is taken off, and so call 7. RowOf leads from call 7 back to row 3.
    std::size_t at = static_cast<std::size_t>(row - 1);
    if (at < ShownInterfaces()) return filtered_ ? shownInterfaces_[at] : at;
    at -= ShownInterfaces();
    return filtered_ ? shownCalls_[at] : at;
}

int CallListModel::RowOf(RowKind kind, std::size_t index) const {
    if (kind == RowKind::kAllFrames) return 0;
    const bool call = kind == RowKind::kCall;
    // An index outside the store, or one the filter hides, falls back to row 0, the row for all
    // frames.
    if (index >= (call ? calls_.Size() : calls_.Interfaces().size())) return 0;
    std::size_t at = index;
    if (filtered_) {
        const std::vector<std::uint32_t>& shown = call ? shownCalls_ : shownInterfaces_;
        // The binary search relies on SetFilter adding indexes in ascending order.
        const auto found = std::lower_bound(shown.begin(), shown.end(), index);
        if (found == shown.end() || *found != index) return 0;
        at = static_cast<std::size_t>(found - shown.begin());
    }
    return static_cast<int>(1 + (call ? ShownInterfaces() : 0) + at);
}

const Call& CallListModel::CallAt(std::size_t index) const {
    // An empty cachedIndex_ equals no index, so the first request reads. The returned reference is
    // to the cache: a call for another index overwrites what it refers to, so use or copy it
    // before then.
    if (cachedIndex_ != index) {
        cached_ = calls_.At(index);
        // Set after the read, so that if the read throws, the cache still names the call it holds.
        cachedIndex_ = index;
    }
    return cached_;
}

std::optional<Call> CallListModel::CallOf(int row) const {
    if (KindOf(row) != RowKind::kCall) return std::nullopt;
    const std::optional<std::size_t> index = IndexOf(row);
    if (!index) return std::nullopt;
    // Returned as a copy, which later CallAt calls do not change.
    return CallAt(*index);
}

std::vector<std::int32_t> CallListModel::FramesOf(const InterfaceReport& report) {
    std::vector<std::int32_t> frames;
    for (const InterfaceEvent& event : report.events) frames.push_back(event.frame);
    return WithProblemFrames(std::move(frames), report.problems);
}

std::vector<std::int32_t> CallListModel::FramesOf(const Call& call) {
    std::vector<std::int32_t> frames;
    for (const CallMessage& message : call.messages) frames.push_back(message.frame);
    return WithProblemFrames(std::move(frames), call.problems);
}

std::vector<std::int32_t> CallListModel::FramesOf(int row) const {
    const std::optional<std::size_t> index = IndexOf(row);
    // The row for all frames has no index and also gets an empty list, so a caller has to tell
    // that row apart by its kind.
    if (!index) return {};
    return KindOf(row) == RowKind::kInterface ? FramesOf(InterfaceAt(*index))
                                              : FramesOf(CallAt(*index));
}

void CallListModel::SetFilter(const DisplayFilter* filter,
                              const std::function<bool(std::int32_t frame)>& passesFrame) {
    beginResetModel();
    // A null or empty filter shows everything, and passesFrame is then not called. The filter is
    // used only during this call and not kept, so a changed filter takes effect when it is passed
    // in again. The cached call stays valid, as the store does not change.
    filtered_ = filter != nullptr && !filter->IsEmpty();
    shownInterfaces_.clear();
    shownCalls_.clear();
    if (filtered_) {
        const auto anyFrame = [&](const std::vector<std::int32_t>& frames) {
            return std::any_of(frames.begin(), frames.end(), passesFrame);
        };
        const std::vector<InterfaceReport>& interfaces = calls_.Interfaces();
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            // A row stays if the filter matches its own subject or if one of its frames passes;
            // the frames are asked only when the subject does not match.
            if (filter->Matches(InterfaceSubject(interfaces[i])) ||
                anyFrame(FramesOf(interfaces[i])))
                shownInterfaces_.push_back(static_cast<std::uint32_t>(i));
        }
        Call call;  // its room kept from call to call
        for (std::size_t i = 0; i < calls_.Size(); ++i) {
            // Reads into a local call and not through CallAt, so the cache keeps the call it had.
            calls_.Read(i, call);
            if (filter->Matches(CallSubject(call)) || AnyFrame(call, passesFrame))
                shownCalls_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    endResetModel();
}

void CallListModel::WriteCsv(const WriteBytes& write, std::string_view trace,
                             const std::vector<int>* rows) const {
    const TraceLabel label{std::string(trace), interfacesNamed_};
    const std::string lineEnd(kNativeLineEnd);
    write(std::string(kCallCsvHeader) + lineEnd);
    const int count = rows ? static_cast<int>(rows->size()) : rowCount();
    // Without rows, the loop runs over the table as filtered, starting after the row for all
    // frames. With rows, it follows their order and repeats: 0, 3, 3, 99 in a table of five rows
    // writes row 3 twice and skips the others.
    for (int i = rows ? 0 : 1; i < count; ++i) {
        const int row = rows ? (*rows)[static_cast<std::size_t>(i)] : i;
        if (row < 1 || row >= rowCount()) continue;  // the first row has no record
        // The range check above guarantees an index here.
        const std::size_t index = *IndexOf(row);
        write((KindOf(row) == RowKind::kInterface
                   ? InterfaceCsvLine(InterfaceAt(index), label, AppendWindows1252)
                   : CallCsvLine(CallAt(index), label, AppendWindows1252)) +
              lineEnd);
    }
}

QString CallListModel::OverviewText(int row) const {
    if (row < 1 || row >= rowCount()) return {};
    std::ostringstream bytes;
    {
        // The same writers as for a text file run into memory here. The writer is closed before
        // the bytes are taken, so that nothing is left behind in it.
        StreamSink sink(bytes, "overview");
        TextFileWriter writer(sink);
        const TraceLabel label{std::string(), interfacesNamed_};
        const std::size_t index = *IndexOf(row);
        if (KindOf(row) == RowKind::kInterface) {
            WriteInterfaceText(InterfaceAt(index), label, writer);
        } else {
            WriteCallText(CallAt(index), label, writer);
        }
        writer.Close();
    }
    QString text = Text(bytes.str());
    // The loop below removes line feeds only, so a carriage return left in place would stop it:
    // "a\r\n\r\n" becomes "a\n\n" and then "a".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);  // and the blank line after it
    return text;
}

int CallListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children. The row for all frames is there even
    // without any calls.
    return parent.isValid() ? 0 : static_cast<int>(1 + ShownInterfaces() + ShownCalls());
}

int CallListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CallListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    // The hint differs from the cell only where the cell is a short form: problems, cause and
    // charging. Elsewhere both roles give the same text.
    const bool tip = role == Qt::ToolTipRole;
    switch (KindOf(index.row())) {
        case RowKind::kAllFrames:
            if (index.column() != kCall || tip) return {};
            return QCoreApplication::translate("CallListModel", "All frames");
        case RowKind::kInterface: {
            const InterfaceReport& report = InterfaceAt(*IndexOf(index.row()));
            switch (index.column()) {
                case kCall:
                    return QCoreApplication::translate("CallListModel", "Interface");
                case kInterface:
                    // The column stays in place but empty when interfaces are not named.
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
    // The reference points into the cache; nothing below calls CallAt, so it holds until the
    // return.
    const Call& call = CallAt(*IndexOf(index.row()));
    switch (index.column()) {
        case kCall: {
            QString text = QString::number(call.number);
            if (!call.ended) {
                text +=
                    QLatin1Char(' ') + QCoreApplication::translate("CallListModel", "(not ended)");
            }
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
            // The reference is followed by the originator's name, or by ChosenByText's wording
            // when the originator is unknown. The conversion to std::string gives both branches
            // one type.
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
            // The cell has room for the short cause; the hint gives CauseText's wording.
            return tip ? Text(CauseText(*call.cause)) : Text(call.cause->cause);
        case kCharging: {
            QStringList parts;
            // Empty parts are left out before joining, so a tariff alone shows without a stray
            // separator.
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
    // The order must match the column numbers used in data. A title missing at the end would still
    // compile and leave a null pointer in the array.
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
    // The array holds source texts and the translation happens at each request, so a translator
    // installed later takes effect the next time a header is asked for.
    return QCoreApplication::translate("CallListModel", kTitles[section]);
}

}  // namespace linkscribe
