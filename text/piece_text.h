#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "text/piece_table.h"
#include "text/rtf_writer.h"
#include "text/search.h"

namespace linkscribe {

// Find, save and print over the edited text, read from its pieces without copying it whole.
// Save and print read a snapshot of the pieces, so they may run on a worker thread while the
// GUI thread goes on with the table (the view paints).

// One search step from the 1-based start, with SearchText's rules; a hit beginning at
// lastStart at the latest.
LongSearchHit SearchPieces(const PieceTable& text, SearchOptions options, std::string_view findText,
                           std::int64_t start, std::int64_t lastStart = kAnyStart);
// Backward: the last hit beginning from lastStart down to firstStart.
LongSearchHit SearchPiecesBackward(const PieceTable& text, SearchOptions options,
                                   std::string_view findText, std::int64_t lastStart,
                                   std::int64_t firstStart = 1);

// How far a long pass over the text has come, in bytes of the text; called after every chunk.
// It may throw to stop the pass (a cancel).
using TextProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The text as WriteRtf writes it, handed to sink in pieces.
void WritePiecesAsRtf(const PieceSnapshot& text, const RtfFont& font,
                      const std::function<void(std::string_view)>& sink,
                      const TextProgress& progress = {});
void WritePiecesAsRtf(const PieceTable& text, const RtfFont& font,
                      const std::function<void(std::string_view)>& sink);

// The lines as they are printed: every line, without the empty one that a line break at the
// very end of the text leaves behind.
std::uint64_t PrintedLineCount(const PieceTable& text);
void ForEachPrintedLine(const PieceSnapshot& text,
                        const std::function<void(std::string_view line)>& visit,
                        const TextProgress& progress = {});
void ForEachPrintedLine(const PieceTable& text,
                        const std::function<void(std::string_view line)>& visit);

}  // namespace linkscribe
