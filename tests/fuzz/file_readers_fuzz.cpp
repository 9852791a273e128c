// The readers of the program folder's support files, each fed the input as the file.
#include <string>
#include <string_view>

#include "common/io_error.h"
#include "common/language_file.h"
#include "common/paths.h"
#include "fuzz/fuzz_support.h"

#ifdef LINKSCRIBE_FUZZ_HAVE_STARTUP_SETTINGS
#include "text/startup_settings.h"
#endif

namespace linkscribe::fuzz {

namespace {

// Puts the raw input, zero bytes included, into the scratch folder under the name the caller
// gives, and returns the full path, because the readers under test take a path and not a buffer.
std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + kNativeSeparator + name;
    WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
    return path;
}

}  // namespace

// Any bytes, even an empty file, must read as a language table; garbled content is no excuse for
// an IoError.
int FuzzLanguageFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInput(kLanguageFileName, data, size);
    try {
        const language texts = ReadLanguageFile(path);
        // However many lines the input has, none may land in these three entries.
        for (LanguageText text : {LanguageText::NeverFilled27, LanguageText::NeverFilled28,
                                  LanguageText::NeverFilled29}) {
            if (!texts[text].empty()) Fail("a language text that no line fills is not empty");
        }
    } catch (const IoError& error) {
        // The file was written just before, so an I/O error here counts as a finding and aborts.
        Fail("reading the language file failed", error.what());
    }
    return 0;
}

#ifdef LINKSCRIBE_FUZZ_HAVE_STARTUP_SETTINGS
int FuzzStartupSettings(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInput(kStartupSettingsFileName, data, size);
    try {
        const StartupSettings settings = ReadStartupSettings(path);
        // Checked both ways: a switchLine of "TRUE" must turn the switch on, and "true" or an
        // empty line must leave it off.
        if (settings.DefaultFileEnabled() != (settings.switchLine == "TRUE")) {
            Fail("the switch is on for a line other than TRUE");
        }
    } catch (const IoError& error) {
        Fail("reading the startup settings failed", error.what());
    }
    return 0;
}
#endif

}  // namespace linkscribe::fuzz
