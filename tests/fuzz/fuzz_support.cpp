/*
 * Gives the harnesses their file access, bit strings and failure exit. ScratchFolder creates one
 * folder on its first call and hands out the same path afterwards; a normal exit removes it. The
 * file helpers report through Fail, which aborts, so a caller that gets control back has no error
 * to check.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace linkscribe::fuzz {

namespace {

class Scratch {
  public:
    Scratch() {
        std::random_device random;
        auto base = std::filesystem::temp_directory_path();
        // create_directory returns false for a name already taken, so an existing folder is not
        // adopted and another random number is tried.
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            auto candidate = base / ("linkscribe-fuzz-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) path_ = candidate.string();
        }
        if (path_.empty()) Fail("cannot make a scratch folder");
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.Path();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::filesystem::path file(path);
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the stream state tested next.
    out.close();
    if (!out) Fail("cannot write a harness file", path);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read a harness file", path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FixedProgramFolder() {
    return LINKSCRIBE_FUZZ_PROGRAM_DIR;
}

void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "fuzz harness: %s%s%.*s\n", what, detail.empty() ? "" : ": ",
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

std::string BitString(std::string_view octets) {
    std::string bits;
    bits.reserve(octets.size() * 8);
    for (unsigned char octet : octets) {
        // Counts down from bit 7, so 0x41 becomes 01000001.
        for (int bit = 7; bit >= 0; --bit) bits.push_back(((octet >> bit) & 1) != 0 ? '1' : '0');
    }
    return bits;
}

}  // namespace linkscribe::fuzz
