#pragma once

#include <QFont>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document_view.h"
#include "support/temp_dir.h"

namespace linkscribe::test {

// Keeps what the document asks of its view: the bytes of the file it was to show, the
// modified, edited and read-only flags. Its snapshot saves as kRtf (then runs whileWriting, on
// the worker) unless a test gives writeRtf, and prints printedLines.
class FakeDocumentView : public DocumentView {
  public:
    using WriteRtfStep = std::function<void(const std::function<void(std::string_view)>& write,
                                            const TextProgress& progress)>;

    void LoadDecodedFile(const std::string& path, LineIndex index, FileId made) override {
        shown = ReadFileBytes(path);
        shownId = made;
        lineCount = index.LineCount();
        indexedBytes = index.Size();
    }
    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }
    bool IsEdited() const override { return edited; }
    void SetReadOnly(bool value) override { readOnly = value; }
    std::shared_ptr<const TextSnapshot> Snapshot() const override {
        ++snapshots;
        return std::make_shared<Frozen>(*this);
    }
    static constexpr std::string_view kRtf = "{\\rtf1 saved}";
    bool FindNext(SearchOptions, const QString&) override { return false; }

    std::string shown;
    FileId shownId;
    std::uint64_t lineCount = 0;
    std::uint64_t indexedBytes = 0;
    bool modified = false;
    bool edited = false;
    bool readOnly = false;
    mutable int snapshots = 0;
    std::function<void()> whileWriting;
    WriteRtfStep writeRtf;
    QStringList printedLines;

  private:
    // What the view held when the snapshot was taken.
    class Frozen : public TextSnapshot {
      public:
        explicit Frozen(const FakeDocumentView& view)
            : whileWriting_(view.whileWriting),
              writeRtf_(view.writeRtf),
              lines_(view.printedLines) {}
        std::uint64_t Size() const override { return kRtf.size(); }
        void WriteRtf(const std::function<void(std::string_view)>& write,
                      const TextProgress& progress) const override {
            if (writeRtf_) {
                writeRtf_(write, progress);
                return;
            }
            write(kRtf);
            if (progress) progress(kRtf.size(), kRtf.size());
            if (whileWriting_) whileWriting_();
        }
        int Print(QPrinter& printer, const PrintJob& job, const TextProgress&,
                  const PageProgress& pages) const override {
            const QStringList lines = lines_;
            return PrintLines(printer, QFont(QStringLiteral("Courier New"), 9),
                              {[lines](const std::function<void(std::uint64_t)>& note) {
                                   for (const QString& line : lines) note(line.size());
                               },
                               [lines](const std::function<void(const QString&)>& print) {
                                   for (const QString& line : lines) print(line);
                               }},
                              job, pages);
        }

      private:
        std::function<void()> whileWriting_;
        WriteRtfStep writeRtf_;
        QStringList lines_;
    };
};

}  // namespace linkscribe::test
