#pragma once

#include <QString>
#include <string>

class QPrinter;

namespace linkscribe {

class DecodeView;

// Save and print straight from the view's pieces, never the whole text at once.

// The view's text as RTF in the view's font, written through a temporary file that replaces
// path only when everything was written. Throws IoError.
void SaveViewAsRtf(const DecodeView& view, const std::string& path);

// Prints the view's lines as one job, as PrintLines lays them out. Throws IoError.
void PrintViewLines(QPrinter& printer, const DecodeView& view, const QString& jobTitle);

}  // namespace linkscribe
