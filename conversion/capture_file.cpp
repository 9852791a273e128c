#include "conversion/capture_file.h"

#include <filesystem>
#include <system_error>

#include "common/io_error.h"
#include "common/native_path.h"
#include "conversion/capture_time.h"

namespace linkscribe {

namespace {
const std::string& RefuseTrace(const std::string& path, const std::string& tracePath) {
    std::error_code error;
    if (std::filesystem::equivalent(NativePath(path), NativePath(tracePath), error)) {
        ThrowIoError("create file", path, "it is the trace file");
    }
    return path;
}
}  // namespace

CaptureFile::CaptureFile(const std::string& path, const std::string& tracePath) {
    output_.emplace(RefuseTrace(path, tracePath));
    writer_.emplace(output_->Sink(), TraceModificationTime(tracePath));
}

CaptureFile::CaptureFile(ByteSink& sink, const std::string& tracePath) {
    writer_.emplace(sink, TraceModificationTime(tracePath));
}

void CaptureFile::Finish() {
    writer_->Close();
    writer_.reset();
    if (output_) output_->Commit();
}

}  // namespace linkscribe
