#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace linkscribe {

// Texts of the core (language texts, view bytes) are Windows-1252 bytes, one character each.
QString Cp1252ToQString(std::string_view bytes);
// The way back; characters outside the code page become '?'.
std::string QStringToCp1252(const QString& text);

// File paths go to the core in the platform's file-name encoding.
std::string PathToNative(const QString& path);
QString PathFromNative(std::string_view path);

}  // namespace linkscribe
