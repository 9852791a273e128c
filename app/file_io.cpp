#include "app/file_io.h"

#include <QFile>

#include "common/io_error.h"
#include "dialogs/qt_text.h"

namespace linkscribe {

std::string ReadWholeFile(const std::string& path) {
    QFile file(PathToQString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ThrowIoError("open file", path, file.errorString().toStdString());
    }
    std::string bytes;
    qint64 size = file.size();
    if (size > 0) bytes.resize(static_cast<size_t>(size));
    qint64 got = size > 0 ? file.read(bytes.data(), size) : 0;
    if (got < 0) ThrowIoError("read file", path, file.errorString().toStdString());
    bytes.resize(static_cast<size_t>(got));
    // A file that grows while we read (or reports no size) is read to its end.
    QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ThrowIoError("read file", path, file.errorString().toStdString());
    }
    bytes.append(rest.constData(), static_cast<size_t>(rest.size()));
    return bytes;
}

bool IsDecodedTextFile(const std::string& path) {
    static constexpr std::string_view kDecodeStart = "\r\n_____[ ";
    QFile file(PathToQString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ThrowIoError("open file", path, file.errorString().toStdString());
    }
    const QByteArray head = file.read(static_cast<qint64>(kDecodeStart.size()));
    if (file.error() != QFileDevice::NoError) {
        ThrowIoError("read file", path, file.errorString().toStdString());
    }
    return head.isEmpty() ? file.atEnd()
                          : std::string_view(head.constData(), static_cast<size_t>(head.size())) ==
                                kDecodeStart;
}

}  // namespace linkscribe
