/*
 * Pairs target names with harness functions in one table and hands it out as a span; feature
 * macros decide which optional entries it holds.
 */
#include "fuzz/harnesses.h"

// Declared without guards, since an undefined function does no harm while nothing refers to it.
LINKSCRIBE_DECLARE_HARNESS(FuzzTevitelTrace)
LINKSCRIBE_DECLARE_HARNESS(FuzzCapidogTrace)
LINKSCRIBE_DECLARE_HARNESS(FuzzWatchUsbTrace)
LINKSCRIBE_DECLARE_HARNESS(FuzzCaptureReader)
LINKSCRIBE_DECLARE_HARNESS(FuzzLineInterpreter)
LINKSCRIBE_DECLARE_HARNESS(FuzzEngineAgainstOracle)
LINKSCRIBE_DECLARE_HARNESS(FuzzLanguageFile)
LINKSCRIBE_DECLARE_HARNESS(FuzzShippedScripts)
LINKSCRIBE_DECLARE_HARNESS(FuzzStartupSettings)
LINKSCRIBE_DECLARE_HARNESS(FuzzRtfReader)
LINKSCRIBE_DECLARE_HARNESS(FuzzSearchText)

namespace linkscribe::fuzz {

namespace {
// An entry refers to its function, so its guard must be off whenever the definition is left out,
// or linking fails.
constexpr NamedHarness kHarnesses[] = {
#ifdef LINKSCRIBE_FUZZ_HAVE_CONVERT_TRACE
    {"tevitel_trace", FuzzTevitelTrace},
    {"capidog_trace", FuzzCapidogTrace},
    {"watchusb_trace", FuzzWatchUsbTrace},
    {"capture_reader", FuzzCaptureReader},
#endif
    {"line_interpreter", FuzzLineInterpreter},
    {"engine_oracle", FuzzEngineAgainstOracle},
    {"language_file", FuzzLanguageFile},
#ifdef LINKSCRIBE_FUZZ_HAVE_SHIPPED_SCRIPTS
    {"shipped_scripts", FuzzShippedScripts},
#endif
#ifdef LINKSCRIBE_FUZZ_HAVE_STARTUP_SETTINGS
    {"startup_settings", FuzzStartupSettings},
#endif
#ifdef LINKSCRIBE_FUZZ_HAVE_RTF_READER
    {"rtf_reader", FuzzRtfReader},
#endif
#ifdef LINKSCRIBE_FUZZ_HAVE_SEARCH
    {"search_text", FuzzSearchText},
#endif
};
}  // namespace

// The span stays valid because the table has static storage.
std::span<const NamedHarness> Harnesses() {
    return kHarnesses;
}

}  // namespace linkscribe::fuzz
