/*
 * Turns raw bytes into the characters an editor view shows and back, one table lookup a character,
 * with a CR LF pair held as a single '\n'.
 */
#include "app/view_text.h"

#include "text/windows_1252.h"

namespace linkscribe {

QString ViewTextFromBytes(std::string_view bytes) {
    const ByteCharacters& table = Windows1252View();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A CR without an LF behind it, even as the last byte, goes through the table.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            *out++ = QChar(u'\n');
            ++i;
        } else {
            *out++ = QChar(table.Character(static_cast<unsigned char>(bytes[i])));
        }
    }
    // Each pair shrank by one: "a\r\nb" fills 3 of 4 places.
    text.truncate(out - text.constData());
    return text;
}

std::string BytesFromViewText(const QString& text) {
    const ByteCharacters& table = Windows1252View();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()) + static_cast<size_t>(text.size()) / 32);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            bytes.append("\r\n", 2);
        } else {
            const int b = table.Byte(u);
            bytes.push_back(b < 0 ? '?' : static_cast<char>(b));
        }
    }
    return bytes;
}

}  // namespace linkscribe
