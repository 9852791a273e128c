#include "app/file_io.h"

#include "common/file_reading.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "conversion/frame_writer.h"

namespace linkscribe {

bool IsDecodedTextFile(const std::string& path) {
    // A device or FIFO never is one, and is not opened to find out.
    if (!IsRegularFile(path)) return false;
    const std::string head = ReadWholeFile(path, DecodeStart().size());
    return head.empty() || head == DecodeStart();
}

}  // namespace linkscribe
