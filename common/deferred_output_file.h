#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_sink.h"
#include "common/transient_file.h"

namespace linkscribe {

// An output file written as "> FILE" would write it, except that FILE receives nothing before
// Commit: the bytes go into a work file first, so a failure leaves the earlier FILE as it was.
// Every error names FILE, never the work file.
class DeferredOutputFile {
  public:
    // Refuses at once what "> FILE" would refuse: a folder, a file the user may not write
    // ("Cannot create file 'FILE': Permission denied"), a folder that does not exist. A link
    // is followed, so it stays a link. A device or FIFO is written straight.
    explicit DeferredOutputFile(const std::string& path);
    ~DeferredOutputFile();
    DeferredOutputFile(const DeferredOutputFile&) = delete;
    DeferredOutputFile& operator=(const DeferredOutputFile&) = delete;

    ByteSink& Sink();
    // The open file, for a writer that writes and closes it itself (libpcap's); Commit
    // works on what it wrote.
    std::FILE* ReleaseFile();
    // Puts the bytes in place: the work file is renamed over FILE, with FILE's owner and
    // permissions; where a rename would not keep FILE as it is known (it has further hard
    // links, it belongs to another user, its folder is not writable), the bytes are copied
    // into FILE itself: with a copy of the earlier bytes kept first, the room reserved, the
    // fatal signals held while FILE is rewritten, and the earlier bytes put back when the
    // rewrite fails. Throws IoError.
    void Commit();

  private:
    void CopyIntoFile();
    // The earlier bytes of FILE in a work file of their own; none when FILE is empty or
    // cannot be read.
    void KeepEarlierBytes(std::uint64_t size, std::optional<TransientFile>& kept);
    // Throws, with FILE untouched, when its new size would not fit.
    void ReserveRoom(std::uint64_t oldSize, std::uint64_t newSize);

    std::string name_;    // FILE as given
    std::string target_;  // the file FILE names, links followed
    std::optional<FileSink> direct_;
    std::optional<TransientFile> work_;
    bool copyInPlace_ = false;
    int fileHandle_ = -1;        // FILE opened for writing, for a copy in place
    bool fileReadable_ = false;  // and for reading: its bytes can be kept for a failure
};

}  // namespace linkscribe
