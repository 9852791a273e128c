#include "tools/QtText.h"

#include <QFile>
#include <array>

#include "tools/Cp1252.h"

namespace linkscribe {

QString Cp1252ToQString(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes) {
        text.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(b)))));
    }
    return text;
}

std::string QStringToCp1252(const QString& text) {
    static const auto kReverse = [] {
        std::array<unsigned char, 0x2200> table{};  // every code page character lies below it
        for (int b = 255; b >= 1; --b) table[Cp1252ToUnicode(static_cast<unsigned char>(b))] = b;
        return table;
    }();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0) {
            bytes.push_back('\0');
        } else if (u < kReverse.size() && kReverse[u] != 0) {
            bytes.push_back(static_cast<char>(kReverse[u]));
        } else {
            bytes.push_back('?');
        }
    }
    return bytes;
}

std::string PathToNative(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString PathFromNative(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace linkscribe
