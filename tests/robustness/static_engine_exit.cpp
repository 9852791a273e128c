// An engine with static storage duration, set up before anything else asks for the folder
// watches: it is destroyed at exit after the process-wide watch registry, which it still
// reaches from its destructor. Exits 0 when that is safe.
#include "common/language_file.h"
#include "script/script_engine.h"
#include "support/recording_notifier.h"

namespace {
linkscribe::test::RecordingNotifier notifier;
linkscribe::ScriptEngine engine(notifier);
}  // namespace

int main() {
    engine.SetUpScriptEngine(LINKSCRIBE_SOURCE_DIR, linkscribe::language{});
    return 0;
}
