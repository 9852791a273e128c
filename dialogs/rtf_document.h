#pragma once

#include <string_view>

class QTextDocument;

namespace linkscribe {

// Fills document with the RTF text (or, for bytes that are no RTF, the plain text).
void LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document);

}  // namespace linkscribe
