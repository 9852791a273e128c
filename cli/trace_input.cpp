#include "cli/trace_input.h"

#include <filesystem>
#include <system_error>

#include "common/byte_sink.h"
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

// The copy's write errors name what is copied and where to, not a file the user never made.
class CopySink : public ByteSink {
  public:
    CopySink(FileSink& copy, const std::string& trace)
        : ByteSink(copy.Name()), copy_(copy), trace_(trace) {}
    void Write(std::string_view bytes) override {
        try {
            copy_.Write(bytes);
        } catch (const IoError& error) {
            Fail(error);
        }
    }
    void Close() {
        try {
            copy_.Close();
        } catch (const IoError& error) {
            Fail(error);
        }
    }

  private:
    [[noreturn]] void Fail(const IoError& error) const {
        std::string folder = TemporaryFolder();
        if (folder.size() > 1) folder.pop_back();
        ThrowIoError("copy '" + trace_ + "' into " + TemporaryFolderLabel(), folder,
                     error.ErrorNumber() != 0 ? error.ErrorNumber() : EIO);
    }
    FileSink& copy_;
    const std::string& trace_;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

}  // namespace

TraceInput::TraceInput(const std::string& trace) : trace_(trace), path_(trace) {
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(trace), error);
    if (!fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status)) {
        // The trace's own open and read errors, before anything else happens.
        TextFileReader probe(trace);
        probe.Eof();
        return;
    }
    if (!IsPipe(status)) ThrowIoError("open file", trace, kNotRegularFile);

    TransientFile::EmplaceInTemporaryFolder(copy_, "linkscribe-trace-", std::string(), 0600);
    CopySink sink(copy_->Sink(), trace);
    CopyPipe(trace, sink);
    sink.Close();
    path_ = copy_->Path();
}

IoError TraceInput::NamingTheTrace(const IoError& error) const {
    if (!copy_) return error;
    return IoError(Replaced(error.what(), "'" + path_ + "'", "'" + trace_ + "'"),
                   error.ErrorNumber());
}

}  // namespace linkscribe
