#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace linkscribe {

// Texts of the core (language texts, filter texts, messages) as Windows-1252 bytes, one
// character each, and back; a character outside the code page becomes '?'.
QString TextToQString(std::string_view bytes);
std::string QStringToText(const QString& text);

// File paths go to the core in the platform's file-name encoding, with its separators, and
// come back from it.
std::string PathFromQString(const QString& path);
QString PathToQString(std::string_view path);
// An error message of the core, for a box: the paths it names are in that encoding too.
inline QString ErrorToQString(std::string_view message) {
    return PathToQString(message);
}

}  // namespace linkscribe
