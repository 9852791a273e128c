#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/native_path.h"

namespace linkscribe::test {

TempDir::TempDir() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("linkscribe-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = PathText(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::permissions(NativePath(path_), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(NativePath(path_), error);
}

std::string TempDir::File(std::string_view name) const {
#ifdef _WIN32
    // As the programs name files there: "\" between the folders.
    std::string path = path_ + "\\" + std::string(name);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
#else
    return path_ + "/" + std::string(name);
#endif
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path path = NativePath(File(name));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + PathText(path));
    return PathText(path);
}

std::string TempDir::MakeFifo(std::string_view name) const {
    std::filesystem::path path = File(name);
    std::filesystem::create_directories(path.parent_path());
#ifdef _WIN32
    throw std::runtime_error("no FIFOs on Windows: cannot make " + path.string());
#else
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path.string());
#endif
    return path.string();
}

std::string TempDir::MakeLink(std::string_view name, const std::string& target) const {
    std::filesystem::path path = File(name);
    std::filesystem::create_directories(path.parent_path());
    // The target is stored as given and need not exist; a relative one is resolved from the link's
    // own folder.
    std::filesystem::create_symlink(target, path);
    return path.string();
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace linkscribe::test
