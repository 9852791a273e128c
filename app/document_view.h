#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "common/file_kind.h"
#include "text/line_index.h"
#include "text/search.h"

class QPrinter;

namespace linkscribe {

// What the document and the window's find and print need of the view that shows the decoded
// text, so the view can be exchanged without touching them.
class DocumentView {
  public:
    virtual ~DocumentView() = default;

    // Shows the decoded file at path in place of the whole text; index holds its line starts,
    // fed while the file was written (the view indexes the file itself when it does not fit).
    // Only the file the conversion made is opened (when its identity is known): no link, FIFO
    // or other file put there since. Throws IoError, and then keeps what it showed.
    virtual void LoadDecodedFile(const std::string& path, LineIndex index, FileId made) = 0;
    // Set by every edit of the user; the document sets and clears it.
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // True once the user has changed the text since it was last loaded or the modified flag
    // was last cleared (a save); a fresh decode is modified but not edited.
    virtual bool IsEdited() const = 0;
    // Writes the text as RTF in the view's font, replacing path only once all of it is
    // written. Throws IoError.
    virtual void SaveAsRtf(const std::string& path) const = 0;
    // The same RTF, handed to write piece by piece. Throws IoError (also write's).
    virtual void WriteRtf(const std::function<void(std::string_view)>& write) const = 0;
    // One Find Next step: searches the text from behind the selection and selects a hit.
    // False when there is none; the selection then stays.
    virtual bool FindNext(SearchOptions options, const QString& findText) = 0;
    // Prints the text's lines as one job. Throws IoError.
    virtual void Print(QPrinter& printer, const QString& jobTitle) const = 0;
};

}  // namespace linkscribe
