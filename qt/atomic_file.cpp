#include "qt/atomic_file.h"

#include <QSaveFile>
#include <cerrno>

#include "common/io_error.h"
#include "qt/qt_text.h"

namespace linkscribe {

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    WriteFileAtomically(path, [bytes](const WriteBytes& write) { write(bytes); });
}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const WriteBytes&)>& produce) {
    // QSaveFile would only fail at the commit, after writing a temporary file somewhere.
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    QSaveFile file(PathToQString(path));
    // Unbuffered, so that a short write (a full disk, a size limit) shows here: a buffered one
    // can be lost in the flush at the commit, which then renames a truncated file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        ThrowIoError("create file", path, file.errorString().toStdString());
    }
    const WriteBytes write = [&](std::string_view bytes) {
        const char* data = bytes.data();
        qint64 left = static_cast<qint64>(bytes.size());
        while (left > 0) {
            const qint64 written = file.write(data, left);
            if (written <= 0) ThrowIoError("write file", path, file.errorString().toStdString());
            data += written;
            left -= written;
        }
    };
    try {
        produce(write);
    } catch (...) {
        file.cancelWriting();  // the temporary file goes, the earlier file stays
        throw;
    }
    if (!file.commit()) ThrowIoError("write file", path, file.errorString().toStdString());
}

}  // namespace linkscribe
