#include "app/ansi_text.h"

#include <array>
#include <vector>

namespace linkscribe {

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes keep their C1 code points, as Windows
// itself maps them, so every byte has its own character.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char16_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL and its row
constexpr char16_t kSymbolForDelete = 0x2421;

struct Tables {
    std::array<char16_t, 256> plain{};
    std::array<char16_t, 256> view{};
    // Character -> byte, -1 for characters outside the code page.
    std::vector<short> plainBack = std::vector<short>(0x10000, -1);
    std::vector<short> viewBack = std::vector<short>(0x10000, -1);

    Tables() {
        for (int b = 0; b < 256; ++b) {
            char16_t c = static_cast<char16_t>(b);
            if (b >= 0x80 && b <= 0x9F) c = kHighControlRange[static_cast<size_t>(b - 0x80)];
            plain[static_cast<size_t>(b)] = c;
            if (b < 0x20 && b != '\t') c = static_cast<char16_t>(kControlPictures + b);
            if (b == 0x7F) c = kSymbolForDelete;
            view[static_cast<size_t>(b)] = c;
        }
        for (int b = 0; b < 256; ++b) {
            plainBack[plain[static_cast<size_t>(b)]] = static_cast<short>(b);
            viewBack[view[static_cast<size_t>(b)]] = static_cast<short>(b);
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

char ToByte(const std::vector<short>& back, char16_t c) {
    short b = back[c];
    return b < 0 ? '?' : static_cast<char>(b);
}

}  // namespace

QString AnsiToQString(std::string_view bytes) {
    const auto& table = GetTables().plain;
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes) *out++ = QChar(table[static_cast<unsigned char>(b)]);
    return text;
}

std::string QStringToAnsi(const QString& text) {
    const auto& back = GetTables().plainBack;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) bytes.push_back(ToByte(back, c.unicode()));
    return bytes;
}

QString ViewTextFromBytes(std::string_view bytes, int linesPerBlock) {
    const auto& table = GetTables().view;
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    int linesInBlock = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // A break that ends the text stays a paragraph break, so the view ends in an empty
            // paragraph as it always did.
            const bool blockEnd = ++linesInBlock >= linesPerBlock || i + 2 == bytes.size();
            *out++ = blockEnd ? QChar(u'\n') : QChar(QChar::LineSeparator);
            if (blockEnd) linesInBlock = 0;
            ++i;
        } else {
            *out++ = QChar(table[static_cast<unsigned char>(bytes[i])]);
        }
    }
    text.truncate(out - text.constData());
    return text;
}

std::string BytesFromViewText(const QString& text) {
    const auto& back = GetTables().viewBack;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()) + static_cast<size_t>(text.size()) / 32);
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u == u'\n' || u == QChar::ParagraphSeparator || u == QChar::LineSeparator) {
            bytes.append("\r\n", 2);
        } else {
            bytes.push_back(ToByte(back, u));
        }
    }
    return bytes;
}

}  // namespace linkscribe
