#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/document_view.h"
#include "support/temp_dir.h"

namespace linkscribe::test {

// Keeps what the document asks of its view: the bytes of the file it was to show, the
// modified and edited flags, the paths it was to save to (Save As); a save beside the trace
// gets kRtf.
class FakeDocumentView : public DocumentView {
  public:
    void LoadDecodedFile(const std::string& path, LineIndex index, FileId made) override {
        shown = ReadFileBytes(path);
        shownId = made;
        lineCount = index.LineCount();
        indexedBytes = index.Size();
    }
    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }
    bool IsEdited() const override { return edited; }
    void SaveAsRtf(const std::string& path) const override { saves.push_back(path); }
    // The save beside the trace: kRtf, and whatever the test does meanwhile.
    void WriteRtf(const std::function<void(std::string_view)>& write) const override {
        write(kRtf);
        if (whileWriting) whileWriting();
    }
    static constexpr std::string_view kRtf = "{\\rtf1 saved}";
    bool FindNext(SearchOptions, const QString&) override { return false; }
    void Print(QPrinter&, const QString&) const override {}

    std::string shown;
    FileId shownId;
    std::uint64_t lineCount = 0;
    std::uint64_t indexedBytes = 0;
    bool modified = false;
    bool edited = false;
    mutable std::vector<std::string> saves;
    std::function<void()> whileWriting;
};

}  // namespace linkscribe::test
