// The life of the decoded document: opening and converting a trace file, the save prompt,
// Save and Save As, Start, and the clean-up at close.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include "app/Main_Unit.h"
#include "app/ansi_text.h"
#include "app/command_line.h"
#include "app/file_io.h"
#include "app/rtf_writer.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "conversion/convert_trace.h"

using namespace linkscribe;

namespace {

constexpr const char* kUntitled = "Untitled";
constexpr const char* kDisplayFileName = "temp.dat";
constexpr const char* kSaveExtension = ".sup";

QString FromPath(const std::string& path) {
    return QFile::decodeName(path.c_str());
}
std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString QtFolderOf(const QString& file) {
    return QFileInfo(file).absolutePath();
}

}  // namespace

void TForm1::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoError& error) {
        ShowError(error.what());
    }
}

void TForm1::ShowError(const std::string& message) {
    prompts_.CriticalError(this, QString::fromLocal8Bit(message.c_str()));
}

void TForm1::RefuseOwnWorkFile(const std::string& path) {
    // The conversion would delete such a trace file, or Save overwrite it.
    const std::string name = FileNamePart(path);
    if (name == kDisplayFileName) {
        ThrowIoError("convert", path,
                     "the decoded text of every trace in this folder is kept under this name");
    }
    if (name == TraceBaseName(name) + kSaveExtension) {
        ThrowIoError("convert", path, "Save writes the decoded text of this trace to this name");
    }
}

void TForm1::RefuseForeignDisplayFile(const std::string& displayPath) {
    if (FileExists(displayPath) && !IsDecodedTextFile(displayPath)) {
        ThrowIoError("replace file", displayPath,
                     "it holds no text decoded by LinkScribe; move or rename it first");
    }
}

void TForm1::OpenAndConvert(const std::string& path) {
    if (converting_) return;  // a drop or a queued call while a conversion repaints
    RefuseOwnWorkFile(path);
    std::string folder = FolderPart(path);
    std::string name = FileNamePart(path);
    RefuseForeignDisplayFile(folder + kDisplayFileName);

    std::string outputPath;
    converting_ = true;
    try {
        outputPath = ConvertTrace(*this, engine_, folder, name);
    } catch (...) {
        converting_ = false;
        RefreshProgress(true);  // the caption keeps the conversion's last count
        throw;
    }
    converting_ = false;
    RefreshProgress(true);

    TracePath = path;
    DisplayPath = FolderPart(outputPath) + kDisplayFileName;
    RefuseForeignDisplayFile(DisplayPath);  // one may have appeared while converting
    if (FileExists(DisplayPath)) DeleteFileOrThrow(DisplayPath);
    // A failed move shows as the failed load below.
    RenameFileQuietly(outputPath, DisplayPath);
    SavePath = outputPath.substr(0, outputPath.size() - 3) + "sup";
    SetDocumentName(SavePath);
    LoadView(DisplayPath);
    Memo1->document()->setModified(true);
}

void TForm1::LoadView(const std::string& path) {
    // Unlike the conversion, the load shows no progress, and a long document takes seconds.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    } waitCursor;
    // One read, one decode, one setPlainText: per-line appends are far too slow for a
    // million-line document, and so is a paragraph per line; the find, print and save code
    // take a line separator inside a paragraph as the line break it stands for.
    Memo1->setPlainText(ViewTextFromBytes(ReadWholeFile(path), kViewLinesPerBlock));
}

void TForm1::OpenCommandLineTrace() {
    std::optional<std::string> trace = TraceArgument(arguments_);
    if (!trace) return;
    if (FileExists(*trace)) {
        Guarded([&] { OpenAndConvert(*trace); });
        return;
    }
    prompts_.Information(this, AnsiToQString(LanguageTexts[41]) + QStringLiteral(" '") +
                                   FromPath(FileNamePart(*trace)) + QStringLiteral("' ") +
                                   AnsiToQString(LanguageTexts[39]));
}

void TForm1::FileOpen() {
    Guarded([this] {
        static const QStringList kFilters = {
            QStringLiteral("all files (*)"),       QStringLiteral("alz files (*.alz)"),
            QStringLiteral("trace files (*.trc)"), QStringLiteral("text files (*.txt)"),
            QStringLiteral("excel files (*.csv)"),
        };
        QString chosen = prompts_.OpenFileName(this, {OpenDialogFolder, kFilters});
        if (chosen.isEmpty()) return;
        OpenChosenFile(ToPath(chosen));
    });
}

void TForm1::OpenChosenFile(const std::string& path) {
    if (!CheckFileSave()) return;
    DocumentName = path;
    OpenDialogFolder = QtFolderOf(FromPath(path));
    OpenAndConvert(path);
}

bool TForm1::CheckFileSave() {
    if (!Memo1->document()->isModified()) return true;
    QString question = AnsiToQString(LanguageTexts[21]) + QStringLiteral(" '") +
                       FromPath(FileNamePart(DocumentName)) + QStringLiteral("'?");
    switch (prompts_.AskSave(this, question)) {
        case UserPrompts::SaveAnswer::Cancel:
            return false;
        case UserPrompts::SaveAnswer::Yes:
            SaveDocument();
            return true;
        case UserPrompts::SaveAnswer::No:
            return true;
    }
    return false;
}

void TForm1::FileSave() {
    Guarded([this] { SaveDocument(); });
}

void TForm1::SaveDocument() {
    if (DocumentName == kUntitled) {
        SaveDocumentAs();
        return;
    }
    // Always the save path of the last conversion, also after a Save As.
    WriteViewAsRtf(SavePath);
    Memo1->document()->setModified(false);
}

void TForm1::FileSaveAs() {
    Guarded([this] { SaveDocumentAs(); });
}

bool TForm1::SaveDocumentAs() {
    QString chosen = prompts_.SaveFileName(
        this, {SaveDialogFolder, {QStringLiteral("rich text format (*.rtf)")}});
    if (chosen.isEmpty()) return false;
    SaveDialogFolder = QtFolderOf(chosen);
    std::string path = ToPath(chosen);
    WriteViewAsRtf(path);
    SetDocumentName(path);
    Memo1->document()->setModified(false);
    return true;
}

void TForm1::WriteViewAsRtf(const std::string& path) {
    RtfFont font{QStringToAnsi(Memo1->font().family()), Memo1->font().pointSize()};
    // toRawText keeps no-break spaces, which toPlainText would turn into blanks.
    std::string text = BytesFromViewText(Memo1->document()->toRawText());
    WriteFileAtomically(path, WriteRtf(text, font));
}

void TForm1::StartButtonClick() {
    // With no trace converted yet there is nothing to convert again.
    if (DocumentName == kUntitled || TracePath.empty()) return;
    Guarded([this] { OpenAndConvert(TracePath); });
}

void TForm1::FileExit() {
    close();
}

bool TForm1::FormCloseQuery() {
    try {
        // A file put there under our name since the conversion is the user's: it stays.
        if (!DisplayPath.empty() && FileExists(DisplayPath) && IsDecodedTextFile(DisplayPath)) {
            DeleteFileOrThrow(DisplayPath);
        }
        return true;
    } catch (const IoError& error) {
        ShowError(error.what());
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Drag and drop ---------------------------------------------------------------------------

bool TForm1::TakeDroppedFile(QDropEvent* event, bool drop) {
    if (converting_) return false;
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return false;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (drop) {
        // Open after the drop has finished, so the source is not kept waiting on our boxes.
        std::string path = ToPath(url.toLocalFile());
        QMetaObject::invokeMethod(
            this, [this, path] { Guarded([&] { OpenChosenFile(path); }); }, Qt::QueuedConnection);
    }
    return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!TakeDroppedFile(event, false)) QMainWindow::dragEnterEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeDroppedFile(event, false)) QMainWindow::dragMoveEvent(event);
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!TakeDroppedFile(event, true)) QMainWindow::dropEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                if (TakeDroppedFile(static_cast<QDropEvent*>(event), false)) return true;
                break;
            case QEvent::Drop:
                if (TakeDroppedFile(static_cast<QDropEvent*>(event), true)) return true;
                break;
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
