#pragma once

#include <string>

namespace linkscribe {

// The Unicode character that Windows-1252 shows for a byte; the five bytes that code page
// leaves undefined map to the C1 controls of the same value, so the table stays 1:1.
char32_t Cp1252ToUnicode(unsigned char byte);

// Appends a character as UTF-8; surrogates and values beyond U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace linkscribe
