#include "cli/trace_input.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/file_reading.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "common/pipe_copy.h"
#include "common/text_file.h"

namespace linkscribe {

namespace fs = std::filesystem;

namespace {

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

// Standard input, whatever it is (a pipe, a file, a terminal), read to its end.
void CopyStandardInput(ByteSink& sink) {
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stdin);
        if (got > 0) sink.Write(std::string_view(buffer.data(), got));
        if (got < buffer.size()) {
            if (std::ferror(stdin)) {
                ThrowIoError("read file", kStandardInputName, errno != 0 ? errno : EIO);
            }
            return;
        }
    }
}

}  // namespace

TraceInput::TraceInput(const std::string& trace) : path_(trace) {
    if (trace == kStandardInput) {
        copy_.emplace(TemporaryFolder(), "linkscribe-trace-", "", std::string(), 0600);
        CopyStandardInput(copy_->Sink());
        copy_->Close();
        path_ = copy_->Path();
        return;
    }
    std::error_code error;
    const fs::file_status status = fs::status(trace, error);
    if (!fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status)) {
        // The trace's own open and read errors, before anything else happens.
        TextFileReader probe(trace);
        probe.Eof();
        return;
    }
    if (!IsPipe(status)) ThrowIoError("open file", trace, kNotRegularFile);

    copy_.emplace(TemporaryFolder(), "linkscribe-trace-", "", std::string(), 0600);
    CopyPipe(trace, copy_->Sink());
    copy_->Close();
    path_ = copy_->Path();
}

}  // namespace linkscribe
