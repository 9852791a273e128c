#include "app/file_io.h"

#include <cerrno>

#include "common/file_kind.h"
#include "common/file_reading.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "common/transient_file.h"
#include "conversion/frame_writer.h"

namespace linkscribe {

bool IsDecodedTextFile(const std::string& path) {
    // A device or FIFO never is one, and is not opened to find out.
    if (!IsRegularFile(path)) return false;
    const std::string head = ReadWholeFile(path, DecodeStart().size());
    return head.empty() || head == DecodeStart();
}

void ReplaceCheckedFile(const std::string& path, const std::function<void(ByteSink&)>& write) {
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    const FileKind kind = KindAt(path);
    if (kind != FileKind::kMissing && kind != FileKind::kRegular) {
        ThrowIoError("replace file", path,
                     std::string(NotRegularReason(kind)) + "; move or rename it first");
    }
    const FileId checked = IdAt(path);
    TransientFile work(FolderPart(path), "." + FileNamePart(path) + "-", "", path);
    write(work.Sink());
    work.Close();
    if (checked.Known()) work.TakeOwnerAndPermissions(path);
    // A rename replaces a name, never writes through it; what it replaces must be the file
    // the user saw there (its kind too: a link made in its place may get its freed inode).
    if (IdAt(path) != checked || KindAt(path) != kind) {
        ThrowIoError("replace file", path,
                     "another file was put in its place while saving; move or rename it first");
    }
    if (const int error = work.MoveTo(path)) ThrowIoError("write file", path, error);
}

}  // namespace linkscribe
