#include "app/file_io.h"

#include "common/file_reading.h"
#include "common/io_error.h"
#include "common/paths.h"

namespace linkscribe {

bool IsDecodedTextFile(const std::string& path) {
    static constexpr std::string_view kDecodeStart = "\r\n_____[ ";
    // A device or FIFO never is one, and is not opened to find out.
    if (!IsRegularFile(path)) return false;
    const std::string head = ReadWholeFile(path, kDecodeStart.size());
    return head.empty() || head == kDecodeStart;
}

}  // namespace linkscribe
