#include "app/file_io.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>

#include "common/io_error.h"

namespace linkscribe {

namespace {
QString ToQtPath(const std::string& path) {
    return QFile::decodeName(path.c_str());
}
}  // namespace

std::string ReadWholeFile(const std::string& path) {
    QFile file(ToQtPath(path));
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

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // QSaveFile would only fail at the commit, after writing a temporary file somewhere.
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    QSaveFile file(ToQtPath(path));
    if (!file.open(QIODevice::WriteOnly)) {
        ThrowIoError("create file", path, file.errorString().toStdString());
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        ThrowIoError("write file", path, reason);
    }
    if (!file.commit()) ThrowIoError("write file", path, file.errorString().toStdString());
}

}  // namespace linkscribe
