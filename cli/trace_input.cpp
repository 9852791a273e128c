#include "cli/trace_input.h"

#include <filesystem>
#include <system_error>

#include "common/file_reading.h"
#include "common/io_error.h"
#include "common/native_path.h"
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

}  // namespace

TraceInput::TraceInput(const std::string& trace) : path_(trace) {
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(trace), error);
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
