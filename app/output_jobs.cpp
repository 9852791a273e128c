#include "app/output_jobs.h"

#include <QPrinter>
#include <cstdio>

#include "app/file_io.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "conversion/convert_trace.h"
#include "qt/atomic_file.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {

constexpr int kBarSteps = 1000;

// The bar over a pass through the text, and the cancel asked after every chunk of it.
TextProgress BarOverText(ConversionHost& host) {
    host.SetProgressRange(0, kBarSteps);
    host.SetProgressPosition(0);
    return [&host](std::uint64_t done, std::uint64_t total) {
        if (host.CancelRequested()) throw ConversionCancelled();
        const std::uint64_t step = total == 0 ? kBarSteps : done * kBarSteps / total;
        host.SetProgressPosition(static_cast<int>(step));
    };
}

// The bar back at its start when the pass ends, however it ends, as after a conversion.
class BarReset {
  public:
    explicit BarReset(ConversionHost& host) : host_(host) {}
    ~BarReset() {
        host_.SetProgressRange(0, 100);
        host_.SetProgressPosition(0);
    }
    BarReset(const BarReset&) = delete;
    BarReset& operator=(const BarReset&) = delete;

  private:
    ConversionHost& host_;
};

}  // namespace

ConversionJob::Work SaveRtfWork(std::shared_ptr<const TextSnapshot> text, std::string path,
                                SaveTarget target, std::shared_ptr<OutputResult> result) {
    return [text, path, target, result](ConversionHost& host) {
        const BarReset reset(host);
        const TextProgress progress = BarOverText(host);
        std::uint64_t written = 0;
        auto writeRtf = [&](const std::function<void(std::string_view)>& write) {
            text->WriteRtf(
                [&](std::string_view bytes) {
                    write(bytes);
                    written += bytes.size();
                },
                progress);
        };
        if (target == SaveTarget::kTraceSaveFile) {
            ReplaceCheckedFile(path, [&](ByteSink& sink) {
                writeRtf([&sink](std::string_view bytes) { sink.Write(bytes); });
            });
        } else {
            WriteFileAtomically(path, [&](const WriteBytes& write) { writeRtf(write); });
        }
        result->bytesWritten = written;
        return ConversionResult{};
    };
}

PrintToFile::PrintToFile(QPrinter& printer) : printer_(printer), target_(printer.outputFileName()) {
    if (target_.isEmpty()) return;
    const std::string target = PathFromQString(target_);
    // No ".pdf" at the end of its name: the printer keeps the output format it has.
    work_.emplace(FolderPart(target), "." + FileNamePart(target) + "-", "", target);
    work_->Close();
    printer_.setOutputFileName(PathToQString(work_->Path()));
}

PrintToFile::~PrintToFile() {
    if (!target_.isEmpty()) printer_.setOutputFileName(target_);
}

void PrintToFile::Commit() {
    if (!work_) return;
    const std::string target = PathFromQString(target_);
    if (FileExists(target)) work_->TakeOwnerAndPermissions(target);
    if (const int error = work_->MoveTo(target)) ThrowIoError("write file", target, error);
    work_.reset();
}

ConversionJob::Work PrintWork(std::shared_ptr<const TextSnapshot> text,
                              std::shared_ptr<QPrinter> printer, PrintJob job,
                              std::shared_ptr<PrintToFile> file,
                              std::shared_ptr<OutputResult> result) {
    return [text, printer, job, file, result](ConversionHost& host) {
        const BarReset reset(host);
        const TextProgress counting = BarOverText(host);
        const int pages = text->Print(*printer, job, counting, [&](int page, int pageCount) {
            if (host.CancelRequested()) throw ConversionCancelled();
            if (page == 1) host.SetProgressRange(0, pageCount);
            host.SetProgressPosition(page - 1);
            result->pagesStarted = page;
            result->pageCount = pageCount;
        });
        host.SetProgressPosition(pages);
        if (file) file->Commit();
        result->pagesPrinted = pages;
        return ConversionResult{};
    };
}

std::string SizeText(std::uint64_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000;
    int unit = 0;
    // 999.96 kB would show as 1000.0 kB: it is 1.0 MB.
    while (value >= 999.95 && unit + 1 < 4) {
        value /= 1000;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

std::string SavedMessage(const std::string& path, std::uint64_t bytes) {
    return "Saved '" + FileNamePart(path) + "' (" + SizeText(bytes) + ")";
}

std::string PrintedMessage(int pages) {
    return "Printed " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

std::string PrintCancelledMessage(bool pagesSent, const OutputResult& result) {
    if (!pagesSent || result.pagesStarted == 0) return "Printing cancelled";
    return "Printing cancelled; the printer got " + std::to_string(result.pagesStarted) + " of " +
           std::to_string(result.pageCount) + (result.pageCount == 1 ? " page" : " pages");
}

}  // namespace linkscribe
