#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace linkscribe {

// Print layout in device pixels: lines start at x 50 and 50 below the running position, and
// a page takes lines until their heights reach the page height less 100.
inline constexpr int kPrintLeft = 50;
inline constexpr int kPrintTopOffset = 50;
inline constexpr int kPrintPageReserve = 100;
// The page header (the trace's name, "page n of N") takes the first two rows of every page:
// its own and a blank one; the text's lines follow below it.
inline constexpr int kPrintHeaderRows = 2;

struct LinePlacement {
    int page = 0;          // 0-based
    std::int64_t top = 0;  // top edge of the line on its page
    bool operator==(const LinePlacement&) const = default;
};

struct PrintLayout {
    std::vector<LinePlacement> lines;  // one per line, in order
    int pageCount = 1;                 // an empty document still prints one empty page
};

// The same placing one line at a time, for documents too long to list their lines. With a
// header of headerHeight above the lines, every page's lines start that much lower and the
// page takes that much less.
class PagePlacer {
  public:
    explicit PagePlacer(int pageHeight, int headerHeight = 0);
    LinePlacement Place(int lineHeight);
    int PageCount() const { return page_ + 1; }

  private:
    std::int64_t limit_;
    std::int64_t top_;
    int page_ = 0;
    std::int64_t y_ = 0;
    bool limitReached_ = false;
};

// Places lines of the given heights on pages of pageHeight device pixels.
PrintLayout PaginateLines(const std::vector<int>& lineHeights, int pageHeight,
                          int headerHeight = 0);

// The pages that rows of one height fill, as PagePlacer places them: known before printing,
// for "page n of N".
int PageCountOfRows(std::uint64_t rows, int rowHeight, int pageHeight, int headerHeight = 0);

// Lines wider than the page go on in continuation rows, each opened by this mark (» and a
// blank, in Windows-1252 as the view's text is), so the text of a row never runs off the page.
inline constexpr std::string_view kContinuationMark = "\xbb ";

// One printed row of a line: the line's columns [start, start + length), behind the mark when
// it continues the row before.
struct RowPiece {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    bool continued = false;
    bool operator==(const RowPiece&) const = default;
};

// How a line of length columns is cut into rows of at most columns columns, the mark counted:
// a line that fits (an empty one too) is one row as it is.
class LineWrap {
  public:
    explicit LineWrap(int columns);
    int Columns() const { return columns_; }
    std::uint64_t RowCount(std::uint64_t length) const;
    // Row i (below RowCount(length)) of the line.
    RowPiece Row(std::uint64_t length, std::uint64_t i) const;

  private:
    int columns_;
    std::uint64_t continuedColumns_;  // the text a continuation row holds behind the mark
};

}  // namespace linkscribe
