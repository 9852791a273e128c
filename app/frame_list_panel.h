#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/call_list_model.h"
#include "app/frame_list_feed.h"
#include "app/frame_list_model.h"
#include "calls/call_flow.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTableView;

namespace linkscribe {

class Prompts;
struct FilterSettings;

// The list of frames beside the decoded text, under the calls of the trace, with the display
// filter's box over both. A conversion fills a fresh list through Feed() while it runs (the
// rows come in on Refresh()); the list of the shown document comes back when the conversion is
// cancelled or fails, and the new one, with its calls, stays once its decode is shown.
// Choosing a row tells which frame to show; choosing a call shows only its frames, choosing an
// interface the frames of its events and problems. A click on a column's header sorts by it;
// the chosen frame stays chosen through sorts and filters. Both lists are exported as CSV,
// the rows they show in the order shown (the Export button, or the lists' context menu).
class FrameListPanel : public QWidget {
    Q_OBJECT
  public:
    explicit FrameListPanel(Prompts& prompts, QWidget* parent = nullptr);

    // What the conversion's worker tells of its frames.
    FrameObserver& Feed() { return feed_; }

    // The conversion's steps, on the GUI thread; the filters it converts with, the trace whose
    // decode is shown.
    void ConversionStarted(const FilterSettings& filters);
    void Refresh();
    void ConversionEnded();
    void DecodeShown(const std::string& tracePath);

    // The frames the list shows, and the interfaces and calls, as CSV in a file the save dialog
    // asks for (proposed: the trace's base name and "-frames.csv", "-calls.csv", beside it).
    void ExportFrames();
    void ExportCalls();

    // The context menu of a list's rows (FrameView() or CallView()), for the rows chosen
    // there: Copy Row, Copy Summary, Export Selection as CSV, Show Call Flow (calls only), and
    // both whole exports.
    std::unique_ptr<QMenu> RowMenu(QTableView* view);
    // The chosen rows (the selected ones, else the current one), ascending: the list's order.
    static std::vector<int> ChosenRows(const QTableView& view);
    // Those rows as the list shows them: the shown columns in their order, tab-separated, a line
    // each. On the clipboard with CopyRows.
    static QString RowsText(const QTableView& view, const std::vector<int>& rows);
    void CopyRows(QTableView* view);
    // The chosen frames' summaries, or the chosen calls' and interfaces' facts as --calls
    // writes them, on the clipboard.
    void CopySummaries(QTableView* view);
    // The chosen rows as CSV, as the whole exports write them, in a file the save dialog asks.
    void ExportChosenRows(QTableView* view);

    // Selects the row of the frame that holds offset in the decode as converted, and no row when
    // the list does not show it; frameChosen does not come.
    void FollowTextPosition(std::uint64_t offset);
    // Goes to the first frame numbered number or later: its row chosen when the list shows it,
    // and frameChosen in any case. The number gone to, nullopt when there is none.
    std::optional<std::int32_t> GoToFrame(std::int32_t number);
    // Room for the fixed columns and some of the summary, in pixels.
    int PreferredWidth() const;
    // The highest frame number of the shown document, 0 for none.
    std::int32_t LastFrameNumber() const;

    // Where the frames the list shows stand in the decode as converted: file offsets [begin,
    // end), one range for each run of frames that follow each other; nullopt while the list
    // is not the shown document's.
    std::optional<std::vector<std::pair<std::uint64_t, std::uint64_t>>> ShownFrameOffsets() const;

    // The call chosen in the call list, none for all frames or an interface, and its flow.
    std::optional<Call> CurrentCall() const;
    CallFlow FlowOf(const Call& call) const;

    // The heights of calls and frames, and the columns of both lists (widths and order), kept
    // with the window's.
    QByteArray SaveLayout() const;
    void RestoreLayout(const QByteArray& layout);
    QByteArray SaveColumns() const;
    void RestoreColumns(const QByteArray& columns);

    QTableView* FrameView() const { return frames_; }
    QTableView* CallView() const { return calls_; }
    QLineEdit* FilterBox() const { return filterBox_; }
    const FrameListModel& Frames() const { return frameModel_; }
    const CallListModel& Calls() const { return callModel_; }
    // The filter box's text, parsed: the list and the calls show what it passes, at once. A
    // text that is no filter leaves the last good one at work and says what is wrong.
    void SetFilterText(const QString& text);

  signals:
    // A row was chosen: the output offset of its frame's header line.
    void frameChosen(std::uint64_t headerOffset);
    // Enter on a frame's row: the text is wanted, at that frame.
    void textWanted();
    // Another call was chosen; or Enter or a double click on a call: its flow is wanted.
    void callChanged();
    void callFlowWanted();

  protected:
    // The menu key and Shift+F10 open the rows' context menu at the current row.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FrameRowChanged(int row);
    void CallRowChanged(int row);
    bool ShowsDocument() const { return frameModel_.Table() == shown_; }
    void ShowInterfaceColumns();
    void Export(const char* suffix, const std::function<void(const WriteBytes&)>& produce);
    void ShowRowMenu(QTableView* view, const QPoint& at);
    // The frame chosen before the list is rearranged, chosen again after it.
    void NoteChosenFrame();
    void ChooseNotedFrame();
    void SelectRowQuietly(int row);
    void ApplyFilter(std::shared_ptr<const DisplayFilter> filter);
    // The calls the filter passes, the chosen one kept chosen while it passes.
    void FilterCalls();
    void ShowFilterCount();

    Prompts& prompts_;
    std::string tracePath_;  // of the shown document, empty before the first
    FrameListFeed feed_;
    FrameListModel frameModel_;
    CallListModel callModel_;
    // The list of the shown document; the model shows the conversion's while it fills.
    std::shared_ptr<const SharedFrameTable> shown_;
    bool converting_ = false;
    bool following_ = false;  // a row selected from the text: nothing to show
    // The frame chosen before a rearrangement, and in which table.
    const SharedFrameTable* notedTable_ = nullptr;
    std::optional<std::size_t> notedRow_;
    std::shared_ptr<const DisplayFilter> filter_;
    QLineEdit* filterBox_ = nullptr;
    QLabel* filterCount_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTableView* calls_ = nullptr;
    QTableView* frames_ = nullptr;
    QAction* exportFrames_ = nullptr;
    QAction* exportCalls_ = nullptr;
};

}  // namespace linkscribe
