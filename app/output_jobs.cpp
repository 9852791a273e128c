/*
 * Builds the functions that save the shown text as RTF or print it on the worker, and the status
 * texts that tell how it went. The text's pass calls back as it goes; the callback moves the bar
 * and, once a stop is requested, throws ConversionCancelled, which unwinds the work before its
 * file is put in place. The functions share ownership of text, printer and result, but hold
 * progress as a plain pointer, so that object must outlive the job. Figures for the status texts
 * travel in the shared OutputResult, which a cancelled job leaves filled as far as it came.
 */
#include "app/output_jobs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>

#include "app/file_io.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "conversion/convert_trace.h"
#include "qt/atomic_file.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {

constexpr int kBarSteps = 1000;

// A null progress means work without a bar, so the callers need no check of their own.
void Report(OutputProgress* progress, std::int64_t done, std::int64_t total) {
    if (progress != nullptr) progress->ReportOutput(done, total);
}

// The bar over a pass through the text, and the stop asked after every chunk of it.
TextProgress BarOverText(OutputProgress* progress, const std::stop_token& stop) {
    Report(progress, 0, kBarSteps);
    // Captures by value, since the function is called after BarOverText has returned.
    return [progress, stop](std::uint64_t done, std::uint64_t total) {
        if (stop.stop_requested()) throw ConversionCancelled();
        // 300 of 1200 gives step 250. Multiplying first keeps the fraction, and 64 bits hold the
        // product up to about 1.8e16 bytes. An empty text counts as done instead of dividing by
        // zero.
        const std::uint64_t step = total == 0 ? kBarSteps : done * kBarSteps / total;
        Report(progress, static_cast<std::int64_t>(step), kBarSteps);
    };
}

// The bar back at its start when the pass ends, however it ends, as after a conversion.
class BarReset {
  public:
    explicit BarReset(OutputProgress* progress) : progress_(progress) {}
    ~BarReset() { Report(progress_, 0, kBarSteps); }
    BarReset(const BarReset&) = delete;
    BarReset& operator=(const BarReset&) = delete;

  private:
    OutputProgress* progress_;
};

QString FileNameText(const std::string& path) {
    return PathToQString(FileNamePart(path));
}

}  // namespace

ConversionJob::Work SaveRtfWork(std::shared_ptr<const TextSnapshot> text, std::string path,
                                SaveTarget target, OutputProgress* progress,
                                std::shared_ptr<OutputResult> result) {
    return [text, path, target, progress, result](ConversionHost&, std::stop_token stop) {
        const BarReset reset(progress);
        const TextProgress onText = BarOverText(progress, stop);
        std::uint64_t written = 0;
        // Both targets bring their own kind of writer; this wraps either one, so the pass, the
        // count and the stop are the same for both.
        auto writeRtf = [&](const std::function<void(std::string_view)>& write) {
            text->WriteRtf(
                [&](std::string_view bytes) {
                    write(bytes);
                    written += bytes.size();
                },
                onText);
        };
        if (target == SaveTarget::kTraceSaveFile) {
            ReplaceCheckedFile(path, [&](ByteSink& sink) {
                writeRtf([&sink](std::string_view bytes) { sink.Write(bytes); });
            });
        } else {
            WriteFileAtomically(path, [&](const WriteBytes& write) { writeRtf(write); });
        }
        // Reached only once the file is in place: a stop or a failed write throws past it and
        // bytesWritten stays 0.
        result->bytesWritten = written;
        return ConversionResult{};
    };
}

// target_ keeps the user's file name before the printer's is swapped. It is empty for a printer
// that writes no file; work_ then stays empty and Commit does nothing.
PrintToFile::PrintToFile(QPrinter& printer) : printer_(printer), target_(printer.outputFileName()) {
    if (target_.isEmpty()) return;
    const std::string target = PathFromQString(target_);
    // No ".pdf" at the end of its name: the printer keeps the output format it has.
    work_.emplace(FolderPart(target), "." + FileNamePart(target) + "-", "", target);
    // The printer opens the work file by its path, so our own handle is closed first. For
    // "out.pdf" the work file's name begins with ".out.pdf-".
    work_->Close();
    printer_.setOutputFileName(PathToQString(work_->Path()));
}

PrintToFile::~PrintToFile() {
    // Tests target_, not work_, because Commit empties work_ and the name must be restored after a
    // complete job too.
    if (!target_.isEmpty()) printer_.setOutputFileName(target_);
}

void PrintToFile::Commit() {
    if (!work_) return;
    const std::string target = PathFromQString(target_);
    // Before the move, while the earlier file is still there to take them from.
    if (FileExists(target)) work_->TakeOwnerAndPermissions(target);
    if (const int error = work_->MoveTo(target)) ThrowIoError("write file", target, error);
    // Marks the file as committed: a second Commit returns at once, and WritesFile is false from
    // here on.
    work_.reset();
}

ConversionJob::Work PrintWork(std::shared_ptr<const TextSnapshot> text,
                              std::shared_ptr<QPrinter> printer, PrintJob job,
                              std::shared_ptr<PrintToFile> file, OutputProgress* progress,
                              std::shared_ptr<OutputResult> result) {
    return [text, printer, job, file, progress, result](ConversionHost&, std::stop_token stop) {
        const BarReset reset(progress);
        const TextProgress counting = BarOverText(progress, stop);
        // Called as each page begins, counted from 1. At page 3 of 8 the bar stands at 2 of 8, the
        // pages already done. The stop is asked first, so pagesStarted leaves out a page that was
        // not begun.
        const int pages = text->Print(*printer, job, counting, [&](int page, int pageCount) {
            if (stop.stop_requested()) throw ConversionCancelled();
            Report(progress, page - 1, pageCount);
            result->pagesStarted = page;
            result->pageCount = pageCount;
        });
        Report(progress, pages, pages);
        // A cancelled print has thrown before this, so the work file replaces the target only
        // after Print has returned.
        if (file) file->Commit();
        result->pagesPrinted = pages;
        return ConversionResult{};
    };
}

QString SizeText(std::uint64_t bytes) {
    return QLocale().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeSIFormat);
}

QString SavedMessage(const std::string& path, std::uint64_t bytes) {
    // One arg call fills both places in a single pass, so a "%2" within a file name is not taken
    // for the size's place.
    return QCoreApplication::translate("OutputJobs", "Saved '%1' (%2)")
        .arg(FileNameText(path), SizeText(bytes));
}

QString ExportedMessage(const std::string& path, std::uint64_t bytes) {
    return QCoreApplication::translate("OutputJobs", "Exported '%1' (%2)")
        .arg(FileNameText(path), SizeText(bytes));
}

std::uint64_t WrittenSize(const std::string& path) {
    const qint64 size = QFileInfo(PathToQString(path)).size();
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

QString SavingMessage(const std::string& path) {
    return QCoreApplication::translate("OutputJobs", "Saving '%1'...").arg(FileNameText(path));
}

QString PrintingMessage(const std::string& name) {
    return QCoreApplication::translate("OutputJobs", "Printing '%1'...").arg(FileNameText(name));
}

QString PrintedMessage(int pages) {
    if (pages == 1) return QCoreApplication::translate("OutputJobs", "Printed 1 page");
    return QCoreApplication::translate("OutputJobs", "Printed %1 pages").arg(pages);
}

QString PrintCancelledMessage(bool pagesSent, const OutputResult& result) {
    // No page figures when nothing stayed with the printer or the stop came before the first page.
    if (!pagesSent || result.pagesStarted == 0) {
        return QCoreApplication::translate("OutputJobs", "Printing cancelled");
    }
    if (result.pageCount == 1) {
        return QCoreApplication::translate("OutputJobs",
                                           "Printing cancelled; the printer got 1 of 1 page");
    }
    return QCoreApplication::translate("OutputJobs",
                                       "Printing cancelled; the printer got %1 of %2 pages")
        .arg(result.pagesStarted)
        .arg(result.pageCount);
}

QString PreviewLimitMessage(int shownPages, int pageCount) {
    return QCoreApplication::translate("OutputJobs", "The preview shows the first %1 of %2 pages")
        .arg(shownPages)
        .arg(pageCount);
}

}  // namespace linkscribe
