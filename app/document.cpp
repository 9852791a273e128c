#include "app/document.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/conversion_job.h"
#include "app/document_view.h"
#include "app/file_io.h"
#include "app/output_jobs.h"
#include "common/byte_sink.h"
#include "common/cache_folder.h"
#include "common/file_kind.h"
#include "common/io_error.h"
#include "common/native_path.h"
#include "common/paths.h"
#include "common/signal_cleanup.h"
#include "conversion/capture_file.h"
#include "conversion/convert_trace.h"
#include "qt/qt_text.h"
#include "text/command_line.h"
#include "text/startup_settings.h"

namespace linkscribe {

namespace {

constexpr const char* kUntitled = "Untitled";
constexpr const char* kDisplayFileName = "temp.dat";
constexpr const char* kSaveExtension = ".sup";
constexpr const char* kOutputExtension = ".##s";
constexpr unsigned kCacheFileMode = 0600;

// The reasons for which the decode goes to the cache folder instead of beside the trace.
bool RefusesWriting(int errorNumber) {
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

// Where Save As proposes to save a decode whose trace's folder cannot be written.
QString WritableSaveFolder(const QString& lastSaveFolder) {
    const QString candidates[] = {
        lastSaveFolder,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QDir::homePath(),
    };
    for (const QString& folder : candidates) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isDir() && info.isWritable()) return folder;
    }
    return QString();
}

QString FolderOf(const QString& file) {
    return QDir::toNativeSeparators(QFileInfo(file).absolutePath());
}

// The decode is shown to whoever may read the trace, as far as the umask allows.
unsigned DisplayFileMode(const std::string& tracePath) {
    std::error_code error;
    const auto permissions = std::filesystem::status(NativePath(tracePath), error).permissions();
    if (error || permissions == std::filesystem::perms::unknown) return 0666;
    return static_cast<unsigned>(permissions) & 0666;
}

// A file of the document's own names that the document would replace: only a regular file.
// Nothing is opened, so a FIFO there cannot block.
void RefuseIfNotRegular(const std::string& path) {
    const FileKind kind = KindAt(path);
    if (kind == FileKind::kMissing || kind == FileKind::kRegular) return;
    ThrowIoError("replace file", path,
                 std::string(NotRegularReason(kind)) + "; move or rename it first");
}

}  // namespace

Document::Document(ScriptEngine& engine, ConversionHost& host, DocumentView& view, Prompts& prompts,
                   QWidget* dialogParent)
    : engine_(engine), host_(host), view_(view), prompts_(prompts), dialogParent_(dialogParent) {}

Document::~Document() {
    if (job_) {
        job_->Cancel();
        job_->Wait();
        DiscardTransientOutput();
        job_.reset();
    }
    DropCacheFolder();  // nothing else would ever find it
    UnregisterDisplayFile();
}

std::string Document::OutputPathFor(const std::string& tracePath) {
    return FolderPart(tracePath) + TraceBaseName(FileNamePart(tracePath)) + kOutputExtension;
}

std::string Document::KeptInCacheMessage(const std::string& tracePath, const std::string& folder) {
    std::string shownFolder = folder;
    if (shownFolder.size() > 1 && IsFolderSeparator(shownFolder.back())) shownFolder.pop_back();
    return PathFromQString(
        tr("The folder of '%1' is not writable: the decode is kept in '%2'")
            .arg(PathToQString(FileNamePart(tracePath)), PathToQString(shownFolder)));
}

bool Document::DisplayInCache() const {
    return !displayPath_.empty() && displayPath_ != FolderPart(tracePath_) + kDisplayFileName;
}

void Document::SetDocumentName(const std::string& name) {
    documentName_ = name;
    emit NameChanged(name);
}

void Document::RefuseOwnWorkFile(const std::string& path) const {
    const std::string name = FileNamePart(path);
    if (name == kDisplayFileName) {
        ThrowIoError("convert", path,
                     "the decoded text of every trace in this folder is kept under this name");
    }
    if (name == TraceBaseName(name) + kSaveExtension) {
        ThrowIoError("convert", path, "Save writes the decoded text of this trace to this name");
    }
}

void Document::RefuseForeignDisplayFile(const std::string& displayPath) const {
    RefuseIfNotRegular(displayPath);
    if (FileExists(displayPath) && !IsDecodedTextFile(displayPath)) {
        ThrowIoError("replace file", displayPath,
                     "it holds no text decoded by LinkScribe; move or rename it first");
    }
}

void Document::OpenAndConvert(const std::string& path) {
    StartConversion(path, documentName_);
}

void Document::StartConversion(const std::string& path, const std::string& nameBefore) {
    if (Busy()) return;  // the window offers nothing that starts one meanwhile
    RefuseOwnWorkFile(path);
    // A FIFO would block the window until someone writes to it, a device may never end.
    if (KindOf(path) == FileKind::kOther) ThrowIoError("open file", path, "not a regular file");
    // Under a name of its own: no other window's conversion, no link planted beside the
    // trace, can make two conversions share a file or one write outside the folder. Tried
    // rather than checked first: only the attempt knows about shares and read-only media.
    const std::string baseName = TraceBaseName(FileNamePart(path));
    std::string outputName = OutputPathFor(path);
    bool inCache = false;
    try {
        transientOutput_.emplace(FolderPart(path), baseName + "-", kOutputExtension, outputName,
                                 DisplayFileMode(path));
    } catch (const IoError& error) {
        if (!RefusesWriting(error.ErrorNumber())) throw;
        const std::string root = CacheFolderOfThisProcess();
        if (root.empty()) throw;  // no cache folder to fall back on
        if (KindAt(cacheFolder_) != FileKind::kFolder) {
            cacheFolder_ = MakePrivateCacheFolder(root);
            UnregisterRemovalOnSignal(std::exchange(cacheSignalSlot_, -1));
            cacheSignalSlot_ =
                RegisterFolderForRemovalOnSignal(cacheFolder_.substr(0, cacheFolder_.size() - 1));
        }
        // Its messages name the place where the file really is.
        outputName = cacheFolder_ + baseName + kOutputExtension;
        transientOutput_.emplace(cacheFolder_, baseName + "-", kOutputExtension, outputName,
                                 kCacheFileMode);
        inCache = true;
    }
    try {
        if (!inCache) RefuseForeignDisplayFile(FolderPart(path) + kDisplayFileName);
        auto index = std::make_shared<LineIndex>();
        StartJob(
            {.kind = JobKind::kConversion,
             .tracePath = path,
             .nameBefore = nameBefore,
             .index = index,
             .inCache = inCache},
            "convert '" + path + "'",
            ConvertIntoFile(engine_, path, FileSink(transientOutput_->Sink().Release(), outputName),
                            index, CurrentFilter(), decodedFrames_));
    } catch (...) {
        DiscardTransientOutput();
        throw;
    }
}

FrameFilter Document::CurrentFilter() const {
    return filterSettings_ ? FrameFilter(filterSettings_()) : FrameFilter();
}

void Document::DiscardTransientOutput() {
    transientOutput_.reset();
}

void Document::StartJob(JobEnd end, const std::string& failureSubject, ConversionJob::Work work,
                        ConversionJob::LateCancel lateCancel) {
    jobEnd_ = std::move(end);
    job_ = std::make_unique<ConversionJob>(host_, failureSubject, std::move(work), lateCancel);
    // The job is the context: an end that comes after the job is gone is dropped with it.
    ConversionJob* job = job_.get();
    connect(job, &ConversionJob::Finished, job, [this, job] {
        if (job == job_.get()) FinishJob();
    });
    if (jobEnd_.kind == JobKind::kSave || jobEnd_.kind == JobKind::kPrint) {
        emit OutputStarted();
    } else {
        emit ConversionStarted();
    }
    job->Start();
}

void Document::CancelConversion() {
    if (job_) job_->Cancel();
}

void Document::CancelAndWait() {
    if (!job_) return;
    job_->Cancel();
    FinishJob();  // waits for the worker, which stops before its next frame, megabyte or page
}

bool Document::Converting() const {
    return job_ && (jobEnd_.kind == JobKind::kConversion || jobEnd_.kind == JobKind::kExport);
}

void Document::FinishJob() {
    std::unique_ptr<ConversionJob> job = std::move(job_);
    job->Wait();
    JobEnd end = std::move(jobEnd_);
    const ConversionJob::Outcome outcome = job->Result();
    if (end.kind == JobKind::kSave || end.kind == JobKind::kPrint) {
        FinishOutput(end, outcome, job->FailureMessage());
        return;
    }
    // A conversion's output never became temp.dat; an export's capture goes with its end.
    if (outcome != ConversionJob::Outcome::kDone) DiscardTransientOutput();
    // The capture is in place before the end is told, so what is told of it is true.
    std::optional<std::string> captureFailure;
    if (end.capture != nullptr && outcome == ConversionJob::Outcome::kDone) {
        try {
            end.capture->Finish();
        } catch (const IoError& error) {
            captureFailure = error.what();
        }
    }
    const bool exported = end.kind == JobKind::kExport;
    lastJob_ = {exported, captureFailure ? ConversionJob::Outcome::kFailed : outcome,
                job->Converted().framesFound, exported ? exportPath_ : std::string()};
    emit ConversionEnded();  // the caption keeps the conversion's last count
    QString status;
    if (outcome == ConversionJob::Outcome::kCancelled) {
        status = exported ? tr("Export cancelled") : tr("Conversion cancelled");
    } else if (lastJob_.outcome == ConversionJob::Outcome::kDone && exported) {
        status = ExportedMessage(exportPath_, WrittenSize(exportPath_));
    }
    emit StatusChanged(status);
    if (outcome == ConversionJob::Outcome::kFailed) emit Failed(job->FailureMessage());
    if (captureFailure) emit Failed(*captureFailure);
    if (end.kind == JobKind::kExport || outcome == ConversionJob::Outcome::kCancelled) {
        SetDocumentName(end.nameBefore);  // the title again, over the caption's count
        return;
    }
    if (outcome != ConversionJob::Outcome::kDone) return;
    try {
        ShowConversion(end.tracePath, std::move(*end.index), job->Converted().framesFound,
                       end.inCache);
    } catch (const IoError& error) {
        emit Failed(error.what());
    }
}

void Document::ShowConversion(const std::string& tracePath, LineIndex index,
                              std::int64_t framesFound, bool inCache) {
    tracePath_ = tracePath;
    displayPath_ = (inCache ? cacheFolder_ : FolderPart(tracePath)) + kDisplayFileName;
    const FileId made = transientOutput_->Id();
    // Only the current temp.dat is deleted at close; an earlier one in another folder stays.
    UnregisterDisplayFile();
    try {
        RefuseForeignDisplayFile(displayPath_);  // one may have appeared while converting
        // The rename replaces an earlier temp.dat in one step.
        if (const int error = transientOutput_->MoveTo(displayPath_)) {
            ThrowIoError("replace file", displayPath_, error);
        }
    } catch (...) {
        DiscardTransientOutput();
        throw;
    }
    transientOutput_.reset();
    RegisterDisplayFile(made);
    // The decode of a trace in a writable folder leaves no earlier one in the cache.
    if (!inCache) DropCacheFolder();
    const std::string outputName = OutputPathFor(tracePath);
    savePath_ = outputName.substr(0, outputName.size() - 3) + "sup";
    saveNameChosen_ = false;
    SetDocumentName(savePath_);
    // Opened as the file made: whatever may have been renamed onto temp.dat since is refused.
    view_.LoadDecodedFile(displayPath_, std::move(index), made);
    emit DecodeShown();
    view_.SetModified(true);
    if (inCache) emit DecodeKeptInCache(KeptInCacheMessage(tracePath_, cacheFolder_));
    if (framesFound == 0) emit NoFramesFound(tracePath_);
}

QStringList Document::OpenFilters() {
    // The traditional list first, "all files" preselected; then the kinds this program reads.
    return {
        tr("all files (*)"),
        tr("alz files (*.alz)"),
        tr("trace files (*.trc)"),
        tr("text files (*.txt)"),
        tr("excel files (*.csv)"),
        tr("traces (*.trc *.log *.txt)"),
        tr("captures (*.pcap *.pcapng *.cap)"),
    };
}

void Document::FileOpen() {
    const QString chosen =
        prompts_.OpenFileName(dialogParent_, {openDialogFolder_, OpenFilters(), {}});
    if (chosen.isEmpty()) return;
    OpenChosenFile(PathFromQString(chosen));
}

void Document::OpenChosenFile(const std::string& path) {
    if (Busy()) return;
    CheckFileSave([this, path] {
        const std::string nameBefore = documentName_;
        documentName_ = path;  // the field only: the title changes with the conversion
        openDialogFolder_ = FolderOf(PathToQString(path));
        StartConversion(path, nameBefore);
    });
}

Prompts::SaveAnswer Document::AskSave() {
    const QString question = TextToQString(texts_[LanguageText::SaveHintAndPrompt]) +
                             QStringLiteral(" '") + PathToQString(FileNamePart(documentName_)) +
                             QStringLiteral("'?");
    return prompts_.AskSave(dialogParent_, question);
}

void Document::CheckFileSave(const std::function<void()>& proceed) {
    if (!view_.IsModified()) {
        proceed();
        return;
    }
    switch (AskSave()) {
        case Prompts::SaveAnswer::Cancel:
            return;
        case Prompts::SaveAnswer::Yes:
            // A cancelled Save As still lets the open go on; a failed save ends it.
            if (!FileSave(proceed)) proceed();
            return;
        case Prompts::SaveAnswer::No:
            proceed();
            return;
    }
}

bool Document::QueryClose(const std::function<void()>& closeAfterSave) {
    if (!view_.IsEdited()) return true;
    switch (AskSave()) {
        case Prompts::SaveAnswer::Cancel:
            return false;
        case Prompts::SaveAnswer::Yes:
            FileSave(closeAfterSave);  // unsaved edits keep the window open until it is done
            return false;
        case Prompts::SaveAnswer::No:
            return true;
    }
    return false;
}

bool Document::FileSave(const std::function<void()>& then) {
    if (Busy()) return false;
    if (documentName_ == kUntitled) return FileSaveAs(then);
    // The trace's folder cannot take its ".sup": the same name, in a folder that can.
    if (DisplayInCache() && !saveNameChosen_) {
        return FileSaveAs(FileNamePart(savePath_), WritableSaveFolder(saveDialogFolder_), then);
    }
    StartSave(savePath_, saveNameChosen_, then);
    return true;
}

bool Document::FileSaveAs(const std::function<void()>& then) {
    if (Busy()) return false;
    // The last Save As name since the conversion, else the trace's name as RTF beside it.
    if (saveNameChosen_) {
        return FileSaveAs(FileNamePart(savePath_), FolderOf(PathToQString(savePath_)), then);
    }
    if (tracePath_.empty()) return FileSaveAs(std::string(), saveDialogFolder_, then);
    const std::string proposed = TraceBaseName(FileNamePart(tracePath_)) + ".rtf";
    if (DisplayInCache()) return FileSaveAs(proposed, WritableSaveFolder(saveDialogFolder_), then);
    return FileSaveAs(proposed, FolderOf(PathToQString(tracePath_)), then);
}

bool Document::FileSaveAs(const std::string& proposedName, const QString& folder,
                          const std::function<void()>& then) {
    // The proposed name's type first: its filter is the one the dialog starts with.
    const QString rtfFilter = tr("rich text format (*.rtf)");
    const QString supFilter = tr("LinkScribe documents (*.sup)");
    const bool sup = proposedName.ends_with(kSaveExtension);
    const QStringList filters =
        sup ? QStringList{supFilter, rtfFilter} : QStringList{rtfFilter, supFilter};
    const QString chosen =
        prompts_.SaveFileName(dialogParent_, {folder, filters, PathToQString(proposedName)});
    if (chosen.isEmpty()) return false;
    saveDialogFolder_ = FolderOf(chosen);
    StartSave(PathFromQString(chosen), true, then);
    return true;
}

void Document::StartSave(const std::string& path, bool nameChosen,
                         const std::function<void()>& then) {
    // No save path yet (a Save As of typed text never happened): nothing can be created.
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    auto result = std::make_shared<OutputResult>();
    // The name formed from the trace's could be a link planted beside it, before or during
    // the save, and the save would write wherever it points. A name the user chose in Save As
    // is taken as chosen.
    const SaveTarget target = nameChosen ? SaveTarget::kChosenName : SaveTarget::kTraceSaveFile;
    view_.SetReadOnly(true);  // what is saved is what the cleared modified flag speaks of
    StartJob({.kind = JobKind::kSave,
              .tracePath = tracePath_,
              .nameBefore = documentName_,
              .savePath = path,
              .saveNameChosen = nameChosen,
              .then = then,
              .output = result},
             "write file '" + path + "'",
             SaveRtfWork(view_.Snapshot(), path, target, outputProgress_, result),
             ConversionJob::LateCancel::kIsTooLate);
    emit StatusChanged(SavingMessage(path));
}

std::string Document::PrintedName() const {
    return FileNamePart(tracePath_.empty() ? documentName_ : tracePath_);
}

void Document::FilePrint(const std::shared_ptr<QPrinter>& printer) {
    if (Busy()) return;
    auto result = std::make_shared<OutputResult>();
    auto printFile = std::make_shared<PrintToFile>(*printer);
    const PrintJob job{PathToQString(tracePath_), PathToQString(PrintedName())};
    view_.SetReadOnly(true);
    StartJob({.kind = JobKind::kPrint,
              .tracePath = tracePath_,
              .nameBefore = documentName_,
              .output = result,
              .printer = printer,
              .printFile = printFile},
             "print '" + PrintedName() + "'",
             PrintWork(view_.Snapshot(), printer, job, printFile, outputProgress_, result),
             ConversionJob::LateCancel::kIsTooLate);
    emit StatusChanged(PrintingMessage(PrintedName()));
}

void Document::PrintPreview(const std::shared_ptr<QPrinter>& printer) {
    if (Busy()) return;
    const std::shared_ptr<const TextSnapshot> text = view_.Snapshot();
    PrintJob job{PathToQString(tracePath_), PathToQString(PrintedName())};
    job.pageLimit = kPreviewPages;
    std::string failure;
    int pageCount = 0;
    // Painted on this thread, as the dialog asks for it: a preview shows its first pages.
    const bool print = prompts_.PrintPreview(dialogParent_, *printer, [&](QPrinter& preview) {
        failure.clear();
        try {
            text->Print(preview, job, {}, [&](int, int count) { pageCount = count; });
        } catch (const IoError& error) {
            failure = error.what();  // nothing may leave the dialog's signal
        } catch (const std::exception& error) {
            failure = "Cannot print '" + PrintedName() + "': " + error.what();
        }
    });
    if (!failure.empty()) throw IoError(failure);
    if (pageCount > kPreviewPages)
        emit StatusChanged(PreviewLimitMessage(kPreviewPages, pageCount));
    if (print) FilePrint(printer);
}

void Document::FinishOutput(JobEnd& end, ConversionJob::Outcome outcome,
                            const std::string& failure) {
    using Outcome = ConversionJob::Outcome;
    view_.SetReadOnly(false);
    QString status;
    if (end.kind == JobKind::kSave) {
        if (outcome == Outcome::kDone) {
            if (end.saveNameChosen) {
                // From now on Save writes the file the caption names, until the next conversion.
                savePath_ = end.savePath;
                saveNameChosen_ = true;
                SetDocumentName(end.savePath);
            }
            view_.SetModified(false);
            status = SavedMessage(end.savePath, end.output->bytesWritten);
        } else if (outcome == Outcome::kCancelled) {
            status = tr("Save cancelled");
        }
    } else {
        // Aborted, or only the work file written: nothing reached paper or the file's name.
        const bool pagesSent =
            end.printer->printerState() != QPrinter::Aborted && !end.printFile->WritesFile();
        end.printFile.reset();  // the printer writes its own file name again
        if (outcome == Outcome::kDone) {
            status = PrintedMessage(end.output->pagesPrinted);
        } else if (outcome == Outcome::kCancelled) {
            status = PrintCancelledMessage(pagesSent, *end.output);
        }
    }
    emit OutputEnded();
    emit StatusChanged(status);
    if (outcome == Outcome::kFailed) emit Failed(failure);
    if (outcome != Outcome::kDone || !end.then) return;
    try {
        end.then();  // the open or close that the save prompt held back
    } catch (const IoError& error) {
        emit Failed(error.what());
    }
}

bool Document::ExportCapture() {
    if (Busy() || documentName_ == kUntitled || tracePath_.empty()) return false;
    const std::string proposed = TraceBaseName(FileNamePart(tracePath_)) + ".pcapng";
    const QString folder = DisplayInCache() ? WritableSaveFolder(saveDialogFolder_)
                                            : FolderOf(PathToQString(tracePath_));
    const QString chosen = prompts_.SaveFileName(
        dialogParent_, {folder,
                        {tr("pcapng captures (*.pcapng)"), tr("all files (*)")},
                        PathToQString(proposed),
                        tr("Export to Capture")});
    if (chosen.isEmpty()) return false;
    saveDialogFolder_ = FolderOf(chosen);
    const std::string path = PathFromQString(chosen);
    // The worker writes the frames; the capture is put in place at the end, unless the
    // export was cancelled before its end was taken (a cancel at once leaves the file as it
    // was, however fast the worker).
    auto capture = std::make_shared<CaptureFile>(path, tracePath_);
    exportPath_ = path;
    StartJob({.kind = JobKind::kExport,
              .tracePath = tracePath_,
              .nameBefore = documentName_,
              .capture = capture},
             "convert '" + tracePath_ + "'",
             [trace = tracePath_, capture, filter = CurrentFilter()](ConversionHost& host,
                                                                     std::stop_token stop) {
                 ConversionOptions options;
                 options.filter = filter;
                 options.stop = std::move(stop);
                 return ReadKeptFrames(host, trace, capture->Sink(), options);
             });
    return true;
}

void Document::ConvertAgain() {
    // With no trace converted yet there is nothing to convert again.
    if (documentName_ == kUntitled || tracePath_.empty()) return;
    OpenAndConvert(tracePath_);
}

void Document::OpenCommandLineTrace(const std::vector<std::string>& arguments) {
    const std::optional<std::string> trace = TraceArgument(arguments);
    if (!trace) return;
    if (FileExists(*trace)) {
        openDialogFolder_ = FolderOf(PathToQString(*trace));
        OpenAndConvert(*trace);
        return;
    }
    using enum LanguageText;
    prompts_.Information(
        dialogParent_, TextToQString(texts_[CommandLineTraceFileNotFound]) + QStringLiteral(" '") +
                           PathToQString(FileNamePart(*trace)) + QStringLiteral("' ") +
                           TextToQString(texts_[TraceFileNotFoundEnd]));
}

void Document::OpenStartupTrace(const std::string& programFolder, bool anyArguments) {
    const std::string path = SupportFilePath(programFolder, kStartupSettingsFileName);
    if (!FileExists(path)) return;
    const StartupSettings settings = ReadStartupSettings(path);
    openDialogFolder_ = PathToQString(settings.defaultFolder);
    // Any command-line argument, a "path:" one included, keeps the default trace closed.
    if (!settings.DefaultFileEnabled() || anyArguments) return;
    if (FileExists(settings.defaultTraceFile)) {
        OpenAndConvert(settings.defaultTraceFile);
        return;
    }
    using enum LanguageText;
    prompts_.Information(dialogParent_,
                         TextToQString(texts_[DefaultTraceFileNotFound]) + QStringLiteral(" '") +
                             PathToQString(FileNamePart(settings.defaultTraceFile)) +
                             QStringLiteral("' ") + TextToQString(texts_[TraceFileNotFoundEnd]));
}

bool Document::DisplayFileIsOwn() const {
    if (displayId_.Known() && IdAt(displayPath_) != displayId_) return false;
    // Still a decode: text the user wrote into it stays as well.
    return KindAt(displayPath_) == FileKind::kRegular && IsDecodedTextFile(displayPath_);
}

void Document::DeleteDisplayFile() {
    // Another window's decode, or a file the user put there under our name, stays.
    if (!displayPath_.empty() && DisplayFileIsOwn()) DeleteFileOrThrow(displayPath_);
    UnregisterDisplayFile();
    DropCacheFolder();
}

void Document::RegisterDisplayFile(FileId made) {
    displayId_ = made;
    displaySignalSlot_ = RegisterForRemovalOnSignal(displayPath_, made);
}

void Document::UnregisterDisplayFile() {
    UnregisterRemovalOnSignal(std::exchange(displaySignalSlot_, -1));
}

void Document::DropCacheFolder() noexcept {
    if (cacheFolder_.empty() || job_) return;  // a running conversion writes there
    // A leftover in the cache is not worth an error box.
    std::error_code ignored;
    const std::string display = cacheFolder_ + kDisplayFileName;
    if (KindAt(display) == FileKind::kRegular) RemoveFile(display.c_str());
    std::filesystem::remove(NativePath(cacheFolder_), ignored);  // only when nothing else is in it
    UnregisterRemovalOnSignal(std::exchange(cacheSignalSlot_, -1));
    cacheFolder_.clear();
}

}  // namespace linkscribe
