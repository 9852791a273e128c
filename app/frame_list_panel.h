#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/call_list_model.h"
#include "app/frame_list_feed.h"
#include "app/frame_list_model.h"

class QAction;
class QSplitter;
class QTableView;

namespace linkscribe {

class Prompts;
struct FilterSettings;

// The list of frames beside the decoded text, under the calls of the trace. A conversion fills
// a fresh list through Feed() while it runs (the rows come in on Refresh()); the list of the
// shown document comes back when the conversion is cancelled or fails, and the new one, with
// its calls, stays once its decode is shown. Choosing a row tells which frame to show;
// choosing a call shows only its frames, choosing an interface the frames of its events and
// problems. Both lists are exported as CSV (the Export button, or the lists' context menu).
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

    // The frames the list shows, and the calls, as CSV in a file the save dialog asks for
    // (proposed: the trace's base name and "-frames.csv", "-calls.csv", beside it).
    void ExportFrames();
    void ExportCalls();

    // Selects the row of the frame that holds offset in the decode as converted, and no row when
    // the list does not show it; frameChosen does not come.
    void FollowTextPosition(std::uint64_t offset);

    // The heights of calls and frames, kept with the window's.
    QByteArray SaveLayout() const;
    void RestoreLayout(const QByteArray& layout);

    QTableView* FrameView() const { return frames_; }
    QTableView* CallView() const { return calls_; }
    const FrameListModel& Frames() const { return frameModel_; }
    const CallListModel& Calls() const { return callModel_; }

  signals:
    // A row was chosen: the output offset of its frame's header line.
    void frameChosen(std::uint64_t headerOffset);

  private:
    void FrameRowChanged(int row);
    void CallRowChanged(int row);
    bool ShowsDocument() const { return frameModel_.Table() == shown_; }
    void ShowInterfaceColumns();
    void Export(const char* suffix, const std::function<void(const WriteBytes&)>& produce);

    Prompts& prompts_;
    std::string tracePath_;  // of the shown document, empty before the first
    FrameListFeed feed_;
    FrameListModel frameModel_;
    CallListModel callModel_;
    // The list of the shown document; the model shows the conversion's while it fills.
    std::shared_ptr<const SharedFrameTable> shown_;
    bool converting_ = false;
    bool following_ = false;  // a row selected from the text: nothing to show
    QSplitter* splitter_ = nullptr;
    QTableView* calls_ = nullptr;
    QTableView* frames_ = nullptr;
    QAction* exportFrames_ = nullptr;
    QAction* exportCalls_ = nullptr;
};

}  // namespace linkscribe
