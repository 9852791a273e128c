#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/document_view.h"
#include "support/temp_dir.h"

namespace linkscribe::test {

// Keeps what the document asks of its view: the bytes of the file it was to show, the
// modified and edited flags, the paths it was to save to.
class FakeDocumentView : public DocumentView {
  public:
    void LoadDecodedFile(const std::string& path, LineIndex index) override {
        shown = ReadFileBytes(path);
        lineCount = index.LineCount();
        indexedBytes = index.Size();
    }
    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }
    bool IsEdited() const override { return edited; }
    void SaveAsRtf(const std::string& path) const override { saves.push_back(path); }
    bool FindNext(SearchOptions, const QString&) override { return false; }
    void Print(QPrinter&, const QString&) const override {}

    std::string shown;
    std::uint64_t lineCount = 0;
    std::uint64_t indexedBytes = 0;
    bool modified = false;
    bool edited = false;
    mutable std::vector<std::string> saves;
};

}  // namespace linkscribe::test
