#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/conversion_job.h"
#include "common/file_kind.h"
#include "common/language_file.h"
#include "common/transient_file.h"
#include "qt/prompts.h"
#include "text/line_index.h"

class QPrinter;
class QWidget;

namespace linkscribe {

class CaptureFile;
class ConversionHost;
class DocumentView;
class OutputProgress;
class PrintToFile;
class ScriptEngine;
class TextSnapshot;
struct OutputResult;

// The life of the decoded document, without a window: which trace was converted, where its
// decode is shown from (temp.dat beside the trace, or in a private folder of this document in
// the user's cache folder when the trace's folder cannot be written) and where Save writes
// (base name and ".sup", or the last Save As name), the name the title shows, and the open,
// convert, save, print and close steps. A step that fails throws IoError and ends where it
// failed; whoever started it shows the message. Conversions, saves and prints run on a worker
// thread, one at a time: the step starts it, and the document takes its result when it ends, or
// reports through Failed what went wrong after the start. A save or print works on a snapshot of
// the text, and the view takes no edits meanwhile.
class Document : public QObject {
    Q_OBJECT
  public:
    // Dialogs and boxes go through prompts, over dialogParent; the conversion reports to
    // host and decodes with engine; the text is shown in view.
    Document(ScriptEngine& engine, ConversionHost& host, DocumentView& view, Prompts& prompts,
             QWidget* dialogParent);
    ~Document() override;  // cancels a running job, waits for it, deletes a conversion's output

    // The language texts of the messages (a copy is kept).
    void SetLanguageTexts(const language& texts) { texts_ = texts; }
    // The name the window title shows: "Untitled" while there is no document (the window's
    // creation sequence sets it), the save path or the Save As name after that.
    void SetDocumentName(const std::string& name);
    // Told of every frame a conversion decodes, on its worker thread (none when null).
    void SetDecodedFrames(FrameObserver* decodedFrames) { decodedFrames_ = decodedFrames; }
    // Told how far a save or print has come, on its worker thread (none when null).
    void SetOutputProgress(OutputProgress* progress) { outputProgress_ = progress; }
    // Where a conversion or export takes its filter settings from, when it starts (the
    // program's defaults when not set).
    void SetFilterSettings(std::function<FilterSettings()> settings) {
        filterSettings_ = std::move(settings);
    }

    // Starts the conversion of the trace file at path; its result is shown when it ends. What
    // is refused at once (the trace's name, the output that cannot be created) throws. Does
    // nothing while a job runs.
    void OpenAndConvert(const std::string& path);
    // Open: the open dialog, then the chosen file as OpenChosenFile takes it.
    void FileOpen();
    // The open dialog's file types, "all files" first and preselected.
    static QStringList OpenFilters();
    // Where the open dialog starts: the folder of the trace last opened, or of the default
    // folder of the startup settings at the first paint; folder until then.
    void SetOpenDialogFolder(const QString& folder) { openDialogFolder_ = folder; }
    const QString& OpenDialogFolder() const { return openDialogFolder_; }
    // A file chosen or dropped: the save prompt, then the conversion.
    void OpenChosenFile(const std::string& path);
    // The save prompt when the text is modified; proceed runs once the text may be given up:
    // at once, or when the save that Yes started has succeeded (a cancelled Save As dialog
    // lets it go on at once). Nothing runs when the prompt is cancelled or that save fails.
    void CheckFileSave(const std::function<void()>& proceed);
    // Before the window closes: the save prompt when the user has edited the text since it
    // was loaded or saved (a fresh decode can be converted again). False when the window
    // must stay open for now: the prompt cancelled, Save As cancelled, or Yes started a save,
    // after whose success closeAfterSave runs.
    bool QueryClose(const std::function<void()>& closeAfterSave = {});
    // Writes the save path: the trace's ".sup", or the name of the last Save As since the
    // conversion, on the worker; then runs once the save has succeeded. False when nothing was
    // started: it came to Save As and its dialog was cancelled, or a job runs.
    bool FileSave(const std::function<void()>& then = {});
    // The same under a name the save dialog gives; false when the dialog is cancelled.
    bool FileSaveAs(const std::function<void()>& then = {});
    // Print: the text's lines on printer as one job, on the worker; the printer is kept until
    // the job has ended, and a file it writes is replaced only by a complete job.
    void FilePrint(const std::shared_ptr<QPrinter>& printer);
    // The print preview of the same pages (the first kPreviewPages of a long text); Print in
    // it prints as FilePrint does.
    void PrintPreview(const std::shared_ptr<QPrinter>& printer);
    static constexpr int kPreviewPages = 200;
    // Export to capture: the frames of the converted trace that the filters keep now, as a
    // pcap capture under a name the save dialog gives; on the worker like a conversion, which
    // a cancel or failure leaves the file the dialog named as it was. False when there is no trace
    // or the dialog is cancelled.
    bool ExportCapture();
    // Start: the last trace file again, with the filter settings as they are now.
    void ConvertAgain();
    // The trace file named by the last command-line argument, converted at start.
    void OpenCommandLineTrace(const std::vector<std::string>& arguments);
    // The first paint: the startup settings' default folder for Open and, unless the program
    // got arguments, their default trace file.
    void OpenStartupTrace(const std::string& programFolder, bool anyArguments);
    // At close: deletes temp.dat while it is still the file this document made (another
    // window's conversion in the same folder may have replaced it since), and the private
    // cache folder.
    void DeleteDisplayFile();

    // Stops the running job: a conversion before its next frame (its output is deleted, and
    // the earlier document stays as it was, name and title included), a save before its next
    // megabyte (the earlier file stays), a print before its next page. CancelAndWait also
    // waits and ends it at once (before the window closes).
    void CancelConversion();
    void CancelAndWait();
    // Converting: a conversion or export runs; Busy: any job runs, a save or print too.
    bool Converting() const;
    bool Busy() const { return job_ != nullptr; }
    // The running job's stop request (none without one).
    std::stop_token StopToken() const { return job_ ? job_->StopToken() : std::stop_token(); }
    const std::string& DisplayPath() const { return displayPath_; }
    const std::string& DocumentName() const { return documentName_; }
    const std::string& TracePath() const { return tracePath_; }
    const std::string& SavePath() const { return savePath_; }

    // The output file of a conversion of the trace at tracePath as its messages name it: the
    // trace's folder, its base name and ".##s". The file itself has a fresh name of that
    // base and extension, which becomes temp.dat.
    static std::string OutputPathFor(const std::string& tracePath);
    // What the last conversion or export came to, from ConversionEnded on: for the status bar's
    // figures.
    struct JobReport {
        bool exported = false;  // an export to capture, not a conversion
        ConversionJob::Outcome outcome = ConversionJob::Outcome::kDone;
        std::int64_t framesFound = 0;  // frame-start lines the reader found
        std::string exportPath;        // the capture an export wrote
    };
    const JobReport& LastJob() const { return lastJob_; }

    // The status text for a decode kept in folder, since the trace's folder is not writable.
    static std::string KeptInCacheMessage(const std::string& tracePath, const std::string& folder);

  signals:
    void NameChanged(const std::string& name);
    // A conversion or export begins on the worker, and has ended (also failed or cancelled;
    // before a conversion's result is shown).
    void ConversionStarted();
    void ConversionEnded();
    // A conversion failed after its start, or its result could not be shown: the message.
    void Failed(const std::string& message);
    // After a conversion is shown whose trace held no frame a reader knows.
    void NoFramesFound(const std::string& tracePath);
    // A conversion's decode is shown in the view (after ConversionEnded).
    void DecodeShown();
    // After a conversion is shown from the cache folder: the status text that says so.
    void DecodeKeptInCache(const std::string& message);
    // A save or print begins on the worker, and has ended (also failed or cancelled).
    void OutputStarted();
    void OutputEnded();
    // What the status bar says of a job and a preview: "Saving 'x.sup'...", "Saved 'x.sup'
    // (812.4 MB)", "Save cancelled", "Printed 12 pages", "Exported 'x.pcapng' (1.2 kB)",
    // "Conversion cancelled"; empty at the end of a conversion and after a failure, which
    // Failed tells.
    void StatusChanged(const QString& text);

  private:
    // Trace files under the names of temp.dat or of their own save file: the conversion
    // would delete such a file, or Save overwrite it.
    void RefuseOwnWorkFile(const std::string& path) const;
    // temp.dat is replaced only when it holds a decode; anything else is the user's.
    void RefuseForeignDisplayFile(const std::string& displayPath) const;
    // The decode is shown from the cache folder: the trace's folder takes no ".sup".
    bool DisplayInCache() const;
    // What the end of a job needs: what it was, its trace, the document name a cancel gives
    // back, the line index and place of a conversion's output, an export's capture; for a save
    // or print, what it wrote and what runs after it.
    enum class JobKind { kConversion, kExport, kSave, kPrint };
    struct JobEnd {
        JobKind kind = JobKind::kConversion;
        std::string tracePath;
        std::string nameBefore;
        std::shared_ptr<LineIndex> index{};
        bool inCache = false;  // the output in the cache folder, not beside the trace
        // Put in place once the export has ended and was not cancelled meanwhile.
        std::shared_ptr<CaptureFile> capture{};
        std::string savePath{};
        bool saveNameChosen = false;
        std::function<void()> then{};  // after a successful save
        std::shared_ptr<OutputResult> output{};
        std::shared_ptr<QPrinter> printer{};
        std::shared_ptr<PrintToFile> printFile{};
    };
    // OpenAndConvert; nameBefore is the document name a cancel gives back.
    void StartConversion(const std::string& path, const std::string& nameBefore);
    void StartJob(JobEnd end, const std::string& failureSubject, ConversionJob::Work work,
                  ConversionJob::LateCancel lateCancel = ConversionJob::LateCancel::kCancels);
    // The save or print of a snapshot of the text, the view read-only until it ends.
    void StartSave(const std::string& path, bool nameChosen, const std::function<void()>& then);
    // The end of a job on the GUI thread: the outcome shown or reported.
    void FinishJob();
    void FinishOutput(JobEnd& end, ConversionJob::Outcome outcome, const std::string& failure);
    // The name in the page headers: the trace's, or the document's before any conversion.
    std::string PrintedName() const;
    // The conversion's output moved to temp.dat and shown (steps after the conversion).
    void ShowConversion(const std::string& tracePath, LineIndex index, std::int64_t framesFound,
                        bool inCache);
    // Closes and removes the transient output of a conversion that failed or was cancelled.
    void DiscardTransientOutput();
    // The save dialog opened in folder, proposing proposedName when it is not empty.
    bool FileSaveAs(const std::string& proposedName, const QString& folder,
                    const std::function<void()>& then);
    // Removes the cache folder's temp.dat and the folder itself (when nothing else is in it).
    void DropCacheFolder() noexcept;
    // The save prompt's answer: Cancel, or whether the text may be given up now.
    Prompts::SaveAnswer AskSave();
    // temp.dat is the file this document made (where files have an identity) and a decode.
    bool DisplayFileIsOwn() const;
    // temp.dat as the last resort of a fatal signal removes it, while it is this one.
    void RegisterDisplayFile(FileId made);
    void UnregisterDisplayFile();
    FrameFilter CurrentFilter() const;

    ScriptEngine& engine_;
    ConversionHost& host_;
    DocumentView& view_;
    Prompts& prompts_;
    QWidget* dialogParent_;
    language texts_;
    FrameObserver* decodedFrames_ = nullptr;
    OutputProgress* outputProgress_ = nullptr;
    std::function<FilterSettings()> filterSettings_;

    std::string displayPath_;
    FileId displayId_;            // of the temp.dat this document made
    int displaySignalSlot_ = -1;  // temp.dat, for the clean-up on a fatal signal
    int cacheSignalSlot_ = -1;    // the cache folder, the same
    std::string documentName_;
    std::string tracePath_;
    std::string savePath_;
    bool saveNameChosen_ = false;  // savePath_ is a Save As name, not the trace's ".sup"
    std::string cacheFolder_;      // this document's folder in the cache, once one was needed
    QString openDialogFolder_;     // the dialogs' initial folders
    QString saveDialogFolder_;

    // The running conversion or export, and what it needs at its end.
    std::unique_ptr<ConversionJob> job_;
    JobEnd jobEnd_;
    JobReport lastJob_;
    std::string exportPath_;  // of the running export
    // A conversion's output under its fresh name, from its start until it is temp.dat.
    std::optional<TransientFile> transientOutput_;
};

}  // namespace linkscribe
