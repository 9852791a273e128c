#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_kind.h"

namespace linkscribe {

// A file that is read, never written, in blocks at byte offsets: the decode the view shows.
// Reads go through positioned reads into our own buffers, not a memory mapping, so a file
// that another program shortens can only make a read fail (IoError), never fault the process;
// and the resident memory is the few cached blocks, not every page once looked at.
// The file stays open while shown, so deleting or replacing its name keeps our text readable.
class FileBlocks {
  public:
    struct Options {
        std::size_t blockSize = std::size_t{1} << 20;
        std::size_t cachedBlocks = 8;
    };

    // Opens path and notes its size; everything later reads within that size. Only a regular
    // file is opened, never waiting (a FIFO there is refused); with expected known, only that
    // file: not a link, nor another file put under its name since it was made. Throws IoError.
    explicit FileBlocks(const std::string& path);
    FileBlocks(const std::string& path, Options options, FileId expected = {});
    ~FileBlocks();
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    const std::string& Path() const { return path_; }
    std::uint64_t Size() const { return size_; }
    std::size_t BlockSize() const { return options_.blockSize; }

    // Copies size bytes from offset (within Size()) to out, uncached: for passes over the
    // whole file; safe from several threads at once. Throws IoError when the file has become
    // shorter than it was.
    void ReadAt(std::uint64_t offset, std::size_t size, char* out) const;
    // The cached block holding offset, from the block's start; valid until the next call.
    std::string_view BlockAt(std::uint64_t offset, std::uint64_t* blockStart) const;

    // Whether the path still names the file we hold open, with its size. Never throws.
    enum class State { kIntact, kShrunk, kGoneOrReplaced };
    State Check() const;
    // Throws the IoError that a read would, when the file has become shorter.
    void ThrowIfShrunk() const;

  private:
    struct Handle;
    struct Block {
        std::uint64_t start = 0;
        std::vector<char> bytes;
    };
    [[noreturn]] void ThrowShrunk(std::uint64_t have) const;

    std::string path_;
    Options options_;
    std::uint64_t size_ = 0;
    std::unique_ptr<Handle> handle_;
    mutable std::list<Block> cache_;  // most recently used first
};

}  // namespace linkscribe
