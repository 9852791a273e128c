#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/conversion_job.h"
#include "app/document_view.h"
#include "app/output_progress.h"
#include "common/transient_file.h"
#include "dialogs/printing.h"

class QPrinter;

namespace linkscribe {

// Save and print of the shown text as passes on the worker (ConversionJob): what they write,
// how they move the progress bar and stop at a cancel, and the status texts of their ends.

// What a save or print tells the GUI thread after it ended.
struct OutputResult {
    std::uint64_t bytesWritten = 0;  // a save's RTF
    int pagesStarted = 0;            // a print's pages begun, of pageCount
    int pageCount = 0;
    int pagesPrinted = 0;  // a complete print's pages
};

// Where a save writes: the trace's ".sup" (a name beside the trace, replaced only while it is
// the file checked, ReplaceCheckedFile), or a name the user chose (through QSaveFile).
enum class SaveTarget { kTraceSaveFile, kChosenName };

// The RTF of text into path; progress (when given) goes from 0 to 1000 over the text, a stop
// ends the pass before the next megabyte and leaves the earlier file as it was, with no work
// file behind. Whatever the stop, a save that has replaced its file has saved.
ConversionJob::Work SaveRtfWork(std::shared_ptr<const TextSnapshot> text, std::string path,
                                SaveTarget target, OutputProgress* progress,
                                std::shared_ptr<OutputResult> result);

// A printer that writes a file writes a work file beside it instead, which replaces the file
// only once the job is complete: a cancelled or failed print leaves the earlier file as it was.
class PrintToFile {
  public:
    // On the GUI thread before the job; nothing changes when printer writes no file. Throws
    // IoError when the work file cannot be made.
    explicit PrintToFile(QPrinter& printer);
    // On the GUI thread once the job has ended: the printer writes its own file again, and a
    // work file that was not committed goes.
    ~PrintToFile();
    PrintToFile(const PrintToFile&) = delete;
    PrintToFile& operator=(const PrintToFile&) = delete;
    // After a complete job, on its thread: the work file becomes the file. Throws IoError.
    void Commit();
    bool WritesFile() const { return work_.has_value(); }

  private:
    QPrinter& printer_;
    QString target_;
    std::optional<TransientFile> work_;
};

// Prints text on printer as job; progress moves over the text while the pages are counted,
// then page by page; a stop ends the job before the next page (aborted where the printer can
// abort it; file lands in place only when the job is complete).
ConversionJob::Work PrintWork(std::shared_ptr<const TextSnapshot> text,
                              std::shared_ptr<QPrinter> printer, PrintJob job,
                              std::shared_ptr<PrintToFile> file, OutputProgress* progress,
                              std::shared_ptr<OutputResult> result);

// The status bar's texts of what was written, saved or printed, in the user's language.
// "812.4 MB": bytes in decimal units with one decimal, as file managers give them.
QString SizeText(std::uint64_t bytes);
// "Saved 'x.sup' (812.4 MB)", "Exported 'x.pcapng' (1.2 kB)": the file's name and size.
QString SavedMessage(const std::string& path, std::uint64_t bytes);
QString ExportedMessage(const std::string& path, std::uint64_t bytes);
// The size of the file just written at path, for its text (0 when it is gone).
std::uint64_t WrittenSize(const std::string& path);
// While the job runs: "Saving 'x.sup'...", "Printing 'x.trc'...".
QString SavingMessage(const std::string& path);
QString PrintingMessage(const std::string& name);
QString PrintedMessage(int pages);
// A print cancelled where the printer took the pages begun (a CUPS queue, which Qt cannot
// abort) says so; one that could be aborted, or wrote only its work file, left nothing.
QString PrintCancelledMessage(bool pagesSent, const OutputResult& result);
// A preview of a text longer than its page limit says how much of it it shows.
QString PreviewLimitMessage(int shownPages, int pageCount);

}  // namespace linkscribe
