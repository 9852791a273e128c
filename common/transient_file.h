#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/byte_sink.h"
#include "common/file_kind.h"

namespace linkscribe {

// A file of the program's own for output that is put in place only when complete: created
// under a fresh name, exclusively (never an existing file, never through a link), and removed
// again by Discard, by the destructor, and by a signal that ends the process.
class TransientFile {
  public:
    // Creates "<folder><prefix><random><suffix>"; folder ends with its separator (empty: the
    // current directory). mode is narrowed by the umask. Write and create errors name name
    // ("Cannot create file '<name>': <reason>"), or when it is empty the file itself.
    TransientFile(const std::string& folder, std::string_view prefix, std::string_view suffix,
                  std::string name, unsigned mode = 0666);
    ~TransientFile() { Discard(); }
    TransientFile(const TransientFile&) = delete;
    TransientFile& operator=(const TransientFile&) = delete;

    // The same in the temporary folder (TemporaryFolder()); a folder that takes no file is
    // named: "Cannot create file in TMPDIR '/x': No such file or directory".
    static void EmplaceInTemporaryFolder(std::optional<TransientFile>& file,
                                         std::string_view prefix, std::string name, unsigned mode);

    FileSink& Sink() { return *sink_; }
    const std::string& Path() const { return path_; }
    // The file created, to tell it from one put under its name or a later name since.
    FileId Id() const { return id_; }
    // Closes the sink; a failure (data the system could not write) throws IoError.
    void Close() { sink_->Close(); }
    // Gives the file the owner, group and permission bits of the file at model; false when the
    // owner or group cannot be given (another user's file), the permissions then unchanged.
    bool TakeOwnerAndPermissions(const std::string& model);
    // Renames the closed file to target, replacing what is there (a link there is replaced,
    // not followed); returns 0, or the reason of the failure, the file then still here.
    int MoveTo(const std::string& target);
    // Closes the file without reporting and leaves it where it is, for good; returns its path.
    std::string Keep();
    // Closes the file without reporting and removes it: the end of every failure or cancel.
    void Discard() noexcept;

  private:
    std::string path_;
    std::optional<FileSink> sink_;
    FileId id_;
    int signalSlot_ = -1;
};

// The folder for the program's private work files, with its separator: $TMPDIR when set,
// else the system's (/tmp).
std::string TemporaryFolder();
// How messages name it before its path: "TMPDIR", or "the temporary folder" when unset.
std::string TemporaryFolderLabel();

}  // namespace linkscribe
