#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "text/search.h"

class QPlainTextEdit;
class QTextDocument;

namespace linkscribe {

// The view counts a line break (a paragraph end, or a line separator U+2028 inside a
// paragraph) as one position, the searched text as the two bytes CR LF;
// these convert 0-based positions between the two.
std::int64_t ViewToTextPosition(const QTextDocument& document, int viewPosition);
int TextToViewPosition(const QTextDocument& document, std::int64_t textPosition);

// The view's whole text as the search sees it: the bytes of each line (the view's
// characters mapped back), joined by CR LF.
std::string ViewSearchText(const QTextDocument& document);

// One search step: from behind the view's selection, through the view's text as it is now;
// the find text is mapped to bytes like the view's characters.
SearchHit SearchInView(const QPlainTextEdit& view, SearchOptions options, const QString& findText);

// Selects a hit (length not 0) in the view, the caret at its end and scrolled into sight.
void SelectFoundText(QPlainTextEdit& view, SearchHit hit);

}  // namespace linkscribe
