#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_kind.h"
#include "dialogs/printing.h"
#include "text/line_index.h"
#include "text/piece_text.h"
#include "text/search.h"

class QPrinter;

namespace linkscribe {

// The shown text as it was when a save or print began, for the worker thread that writes or
// prints it: independent of the view from then on (its file held open, whatever becomes of
// temp.dat), read by one thread at a time.
class TextSnapshot {
  public:
    virtual ~TextSnapshot() = default;
    // The text's size in bytes.
    virtual std::uint64_t Size() const = 0;
    // The text as RTF in the view's font, handed to write piece by piece; progress after every
    // piece, which may throw to stop. Throws IoError (also write's).
    virtual void WriteRtf(const std::function<void(std::string_view)>& write,
                          const TextProgress& progress) const = 0;
    // Prints the text's lines as one job (PrintLines); the pass that counts the pages first
    // tells paginating, the pages tell pages; either may throw to stop. Returns the pages
    // printed. Throws IoError.
    virtual int Print(QPrinter& printer, const PrintJob& job, const TextProgress& paginating,
                      const PageProgress& pages) const = 0;
};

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
    // Read-only, the text takes no edits: while a save or print writes what it was, so that
    // the saved text is the text that the cleared modified flag speaks of.
    virtual void SetReadOnly(bool readOnly) = 0;
    // The text as it is now, on the GUI thread, for a save or print on a worker.
    virtual std::shared_ptr<const TextSnapshot> Snapshot() const = 0;
    // One Find Next step: searches the text from behind the selection and selects a hit.
    // False when there is none; the selection then stays.
    virtual bool FindNext(SearchOptions options, const QString& findText) = 0;
};

}  // namespace linkscribe
