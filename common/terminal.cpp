/*
 * Answers questions about the terminal and adjusts how streams and broken pipes behave, through C
 * runtime and console calls on Windows and POSIX calls elsewhere.
 */
#include "common/terminal.h"

#include <clocale>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <langinfo.h>
#include <unistd.h>

#include <csignal>
#endif

namespace linkscribe {

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool TerminalTakesUtf8() {
#ifdef _WIN32
    return GetConsoleOutputCP() == CP_UTF8;
#else
    // Only asked, and set back: the rest of the program keeps the C locale.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // A copy, because the next setlocale call may overwrite the text current points to.
    const std::string before = current != nullptr ? current : "C";
    bool utf8 = false;
    // The empty name takes the locale from the environment; null means it cannot be set, and the
    // answer stays false.
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const std::string codeset = nl_langinfo(CODESET);
        utf8 = codeset == "UTF-8" || codeset == "utf8";
    }
    std::setlocale(LC_CTYPE, before.c_str());
    return utf8;
#endif
}

void SetBinaryMode([[maybe_unused]] std::FILE* stream) {
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#endif
}

void IgnoreBrokenPipe() {
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace linkscribe
