#include "qt/qt_text.h"

#include <QDir>

#include "text/windows_1252.h"

namespace linkscribe {

QString TextToQString(std::string_view bytes) {
    const ByteCharacters& table = Windows1252();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes) *out++ = QChar(table.Character(static_cast<unsigned char>(b)));
    return text;
}

std::string QStringToText(const QString& text) {
    const ByteCharacters& table = Windows1252();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const int b = table.Byte(c.unicode());
        bytes.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

std::string PathFromQString(const QString& path) {
    // UTF-8, which the core's file calls take on every platform; Qt's dialogs, drops and
    // QFileInfo write "/" on Windows too, where the programs show and name "\".
    return QDir::toNativeSeparators(path).toStdString();
}

QString PathToQString(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

}  // namespace linkscribe
