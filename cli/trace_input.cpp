#include "cli/trace_input.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "common/io_error.h"
#include "common/paths.h"
#include "common/text_file.h"

namespace linkscribe {

namespace fs = std::filesystem;

namespace {

constexpr char kNotRegular[] = "not a regular file";
constexpr size_t kCopyBlock = 1 << 20;

bool IsPipe(const fs::file_status& status) {
    return fs::is_fifo(status) || fs::is_socket(status);
}

std::string TemporaryFolder() {
    std::error_code error;
    std::string folder = fs::temp_directory_path(error).string();
    if (error || folder.empty()) return std::string();
    if (!IsFolderSeparator(folder.back())) folder.push_back(kNativeSeparator);
    return folder;
}

}  // namespace

TraceInput::TraceInput(const std::string& trace) : path_(trace) {
    std::error_code error;
    const fs::file_status status = fs::status(trace, error);
    if (!fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status)) {
        // The trace's own open and read errors, before anything else happens.
        TextFileReader probe(trace);
        probe.Eof();
        return;
    }
    if (!IsPipe(status)) ThrowIoError("open file", trace, kNotRegular);

    // Like cat, the open waits for the pipe's writer; the copy ends when the writer closes it.
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(std::fopen(trace.c_str(), "rb"),
                                                               std::fclose);
    if (!pipe) ThrowIoError("open file", trace, errno);
    const std::string folder = TemporaryFolder();
    copy_.emplace(folder, "linkscribe-trace-", "", std::string(), 0600);
    auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlock);
    for (;;) {
        errno = 0;
        const size_t got = std::fread(buffer.get(), 1, kCopyBlock, pipe.get());
        if (got > 0) copy_->Sink().Write(std::string_view(buffer.get(), got));
        if (got < kCopyBlock) {
            if (std::ferror(pipe.get())) ThrowIoError("read file", trace, errno != 0 ? errno : EIO);
            break;
        }
    }
    copy_->Close();
    path_ = copy_->Path();
}

}  // namespace linkscribe
