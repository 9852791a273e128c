#include "text/piece_text.h"

namespace linkscribe {

namespace {
std::size_t ChunkOf(const PieceTable& text) {
    return text.File() ? text.File()->BlockSize() : kSearchChunk;
}
ReadSearchedText ReaderOf(const PieceTable& text) {
    return [&text](std::int64_t offset, std::size_t size, char* out) {
        text.ReadInto(static_cast<std::uint64_t>(offset), size, out);
    };
}
}  // namespace

LongSearchHit SearchPieces(const PieceTable& text, SearchOptions options, std::string_view findText,
                           std::int64_t start, std::int64_t lastStart) {
    return SearchTextInChunks(options, findText, static_cast<std::int64_t>(text.Size()),
                              ReaderOf(text), start, ChunkOf(text), lastStart);
}

LongSearchHit SearchPiecesBackward(const PieceTable& text, SearchOptions options,
                                   std::string_view findText, std::int64_t lastStart,
                                   std::int64_t firstStart) {
    return SearchTextBackwardInChunks(options, findText, static_cast<std::int64_t>(text.Size()),
                                      ReaderOf(text), lastStart, firstStart, ChunkOf(text));
}

namespace {

// The whole text chunk by chunk, telling progress after each.
void ForEachChunkWithProgress(const PieceSnapshot& text,
                              const std::function<void(std::string_view)>& sink,
                              const TextProgress& progress) {
    const std::uint64_t total = text.Size();
    std::uint64_t done = 0;
    text.ForEachChunk([&](std::string_view bytes) {
        sink(bytes);
        done += bytes.size();
        if (progress) progress(done, total);
    });
}

}  // namespace

void WritePiecesAsRtf(const PieceSnapshot& text, const RtfFont& font,
                      const std::function<void(std::string_view)>& sink,
                      const TextProgress& progress) {
    RtfWriter writer(font, sink);
    ForEachChunkWithProgress(
        text, [&](std::string_view bytes) { writer.Write(bytes); }, progress);
    writer.Finish();
}

void WritePiecesAsRtf(const PieceTable& text, const RtfFont& font,
                      const std::function<void(std::string_view)>& sink) {
    WritePiecesAsRtf(text.Snapshot(), font, sink);
}

std::uint64_t PrintedLineCount(const PieceTable& text) {
    const std::uint64_t lines = text.LineCount();
    // For "a" CR LF the last line starts at 3, the size, so one line prints. LineCount() must be
    // at least 1, or lines - 1 would wrap.
    const bool emptyLast = text.LineStart(lines - 1) == text.Size();
    return emptyLast ? lines - 1 : lines;
}

void ForEachPrintedLine(const PieceTable& text,
                        const std::function<void(std::string_view line)>& visit) {
    ForEachPrintedLine(text.Snapshot(), visit);
}

void ForEachPrintedLine(const PieceSnapshot& text,
                        const std::function<void(std::string_view line)>& visit,
                        const TextProgress& progress) {
    // A line that a chunk holds whole is handed on in place; only one split between chunks
    // (or a CR LF split there) is gathered here.
    std::string carried;
    bool pendingCr = false;  // the last chunk ended in a CR that a LF may follow
    ForEachChunkWithProgress(
        text,
        [&](std::string_view bytes) {
            std::size_t start = 0;
            if (pendingCr) {
                pendingCr = false;
                if (bytes.front() == '\n') {
                    visit(carried);
                    carried.clear();
                    start = 1;
                } else {
                    carried += '\r';
                }
            }
            for (;;) {
                const std::size_t cr = bytes.find('\r', start);
                if (cr == std::string_view::npos) {
                    carried.append(bytes.substr(start));
                    return;
                }
                if (cr + 1 == bytes.size()) {
                    carried.append(bytes.substr(start, cr - start));
                    pendingCr = true;
                    return;
                }
                if (bytes[cr + 1] != '\n') {
                    carried.append(bytes.substr(start, cr + 1 - start));
                    start = cr + 1;
                    continue;
                }
                if (carried.empty()) {
                    visit(bytes.substr(start, cr - start));
                } else {
                    carried.append(bytes.substr(start, cr - start));
                    visit(carried);
                    carried.clear();
                }
                start = cr + 2;
            }
        },
        progress);
    if (pendingCr) carried += '\r';
    // The text's last line, unless a line break ends the text (or the text is empty).
    if (!carried.empty()) visit(carried);
}

}  // namespace linkscribe
