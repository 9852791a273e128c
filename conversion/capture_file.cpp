#include "conversion/capture_file.h"

#include <filesystem>
#include <system_error>

#include "common/io_error.h"
#include "common/native_path.h"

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

CaptureFile::CaptureFile(const std::string& path, const std::string& tracePath)
    : output_(RefuseTrace(path, tracePath)) {
    writer_.emplace(output_.ReleaseFile(), ModificationDayStart(tracePath), path);
}

void CaptureFile::Finish() {
    writer_->Close();
    writer_.reset();
    output_.Commit();
}

}  // namespace linkscribe
