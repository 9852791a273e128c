#include "app/qt_script_notifier.h"

#include <algorithm>

#include "dialogs/qt_text.h"

namespace linkscribe {

void QtScriptNotifier::ShowInformation(const std::string& message) {
    if (std::find(shownThisFrame_.begin(), shownThisFrame_.end(), message) !=
        shownThisFrame_.end()) {
        return;
    }
    shownThisFrame_.push_back(message);
    // The engine breaks its two-line messages with a CR.
    QString text = TextToQString(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    if (beforeShow_) beforeShow_();
    prompts_.Information(parent_, text);
}

}  // namespace linkscribe
