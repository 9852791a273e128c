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

void WritePiecesAsRtf(const PieceTable& text, const RtfFont& font,
                      const std::function<void(std::string_view)>& sink) {
    RtfWriter writer(font, sink);
    text.ForEachChunk(0, text.Size(), [&](std::string_view bytes) { writer.Write(bytes); });
    writer.Finish();
}

std::uint64_t PrintedLineCount(const PieceTable& text) {
    const std::uint64_t lines = text.LineCount();
    const bool emptyLast = text.LineStart(lines - 1) == text.Size();
    return emptyLast ? lines - 1 : lines;
}

void ForEachPrintedLine(const PieceTable& text,
                        const std::function<void(std::string_view line)>& visit) {
    const std::uint64_t lines = PrintedLineCount(text);
    std::string line;
    for (std::uint64_t i = 0; i < lines; ++i) {
        const std::uint64_t start = text.LineStart(i);
        line = text.Read(start, text.LineEnd(i) - start);
        visit(line);
    }
}

}  // namespace linkscribe
