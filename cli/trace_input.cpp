#include "cli/trace_input.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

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

TraceInput::TraceInput(const std::string& trace)
    : trace_(trace == kStandardInput ? std::string(kStandardInputName) : trace), path_(trace) {
    if (trace == kStandardInput) {
        TransientFile::EmplaceInTemporaryFolder(copy_, "linkscribe-trace-", std::string(), 0600);
        CopyStandardInput(copy_->Sink());
        copy_->Close();
        path_ = copy_->Path();
        return;
    }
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
