#include "app/file_io.h"

#include <QFile>

#include "common/io_error.h"
#include "dialogs/qt_text.h"

namespace linkscribe {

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
