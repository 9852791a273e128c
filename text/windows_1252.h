#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace linkscribe {

// The core keeps texts as bytes of the Windows ANSI code page and never decodes them; the
// desktop program shows each byte as one character of Windows-1252, so that text positions
// stay byte positions. The five bytes the code page leaves undefined keep their C1 code
// points, as Windows maps them, so every byte has a character of its own.
class ByteCharacters {
  public:
    char16_t Character(unsigned char byte) const { return characters_[byte]; }
    // The byte a character stands for; -1 for characters outside the table.
    int Byte(char16_t character) const { return bytes_[character]; }

  private:
    friend const ByteCharacters& Windows1252();
    friend const ByteCharacters& Windows1252View();
    explicit ByteCharacters(bool visibleControls);

    std::array<char16_t, 256> characters_{};
    std::vector<std::int16_t> bytes_;  // by UTF-16 code unit
};

// Captions, hints and messages: plain Windows-1252.
const ByteCharacters& Windows1252();
// The decoded text in the view: the same, but every control character except tab (NUL,
// lone CR and LF, Ctrl-Z, DEL) shown as its visible symbol (U+2400 on), so that raw bytes
// of decoded character fields can be seen and saved back unchanged.
const ByteCharacters& Windows1252View();

// The Unicode character that Windows-1252 shows for a byte.
inline char32_t Cp1252ToUnicode(unsigned char byte) {
    return Windows1252().Character(byte);
}

// Appends a character as UTF-8; surrogates and values beyond U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace linkscribe
