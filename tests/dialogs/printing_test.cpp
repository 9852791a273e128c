#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <map>
#include <stdexcept>

#include "dialogs/printing.h"
#include "qt/column_text.h"
#include "support/temp_dir.h"
#include "text/pagination.h"

namespace linkscribe {
namespace {

using test::TempDir;

// The view's font.
QFont ViewFont() {
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

PrintedText Text(const QStringList& lines) {
    return {[lines](const std::function<void(std::uint64_t)>& note) {
                for (const QString& line : lines) note(static_cast<std::uint64_t>(line.size()));
            },
            [lines](const std::function<void(const QString&)>& print) {
                for (const QString& line : lines) print(line);
            }};
}

int Print(QPrinter& printer, const QStringList& lines, const QString& title,
          const QString& headerName = QStringLiteral("Trace.trc"), int pageLimit = 0,
          const PageProgress& progress = {}) {
    return PrintLines(printer, ViewFont(), Text(lines), {title, headerName, pageLimit}, progress);
}

// A PDF printer at 72 dpi, so device pixels are PDF points, with no margins.
struct PdfPrinter {
    explicit PdfPrinter(const std::string& path, double pageHeightMm = 297,
                        double pageWidthMm = 210) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setResolution(72);
        printer.setPageSize(QPageSize(QSizeF(pageWidthMm, pageHeightMm), QPageSize::Millimeter));
        printer.setFullPage(true);
    }
    int LineHeight() { return QFontMetrics(QFont(ColumnFont(ViewFont()), &printer)).height(); }
    double ColumnWidth() {
        return QFontMetricsF(QFont(ColumnFont(ViewFont()), &printer), &printer)
            .horizontalAdvance('M');
    }
    // The columns a row takes at x 50, as the page is wide.
    int Columns() { return static_cast<int>((printer.width() - kPrintLeft) / ColumnWidth()); }
    QPrinter printer;
};

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const std::string& pdf) {
    const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The non-empty text lines of every page.
std::vector<QStringList> PageLines(const std::string& pdf) {
    const QString text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    std::vector<QStringList> pages;
    QStringList split = text.split('\f');
    if (!split.isEmpty() && split.back().trimmed().isEmpty()) split.removeLast();
    for (const QString& page : split) {
        QStringList lines;
        for (const QString& line : page.split('\n')) {
            if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
        }
        pages.push_back(lines);
    }
    return pages;
}

// The words of a PDF as pdftotext -bbox places them: text, left edge and top, in page order.
struct PdfWord {
    QString text;
    double x = 0;
    double y = 0;
};
std::vector<PdfWord> Words(const std::string& pdf) {
    const QString boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)<");
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

// The page's header line and the text's lines below it.
struct PrintedPage {
    QString header;
    QStringList lines;
};
std::vector<PrintedPage> Pages(const std::string& pdf) {
    std::vector<PrintedPage> pages;
    for (QStringList lines : PageLines(pdf)) {
        PrintedPage page;
        if (!lines.isEmpty()) page.header = lines.takeFirst().simplified();
        page.lines = lines;
        pages.push_back(page);
    }
    return pages;
}

class PrintTest : public testing::Test {
  protected:
    TempDir dir;
};

TEST_F(PrintTest, EmptyViewPrintsOnePageWithItsHeaderOnly) {
    const std::string pdf = dir.File("empty.pdf");
    PdfPrinter out(pdf);
    EXPECT_EQ(Print(out.printer, {}, ""), 1);
    EXPECT_EQ(PageCount(pdf), 1);
    const std::vector<PrintedPage> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].header, "Trace.trc page 1 of 1");
    EXPECT_EQ(pages[0].lines, QStringList{});
}

// The header at the top, 50 down; the lines two rows below it at x 50, a blank line a full row.
TEST_F(PrintTest, HeaderOnTopThenLinesAtFiftyAndBlankLinesTakeAFullLine) {
    const std::string pdf = dir.File("small.pdf");
    PdfPrinter out(pdf);
    const int h = out.LineHeight();
    Print(out.printer, {"one", "", "three"}, "/traces/x.trc", "x.trc");
    std::map<QString, PdfWord> at;
    for (const PdfWord& w : Words(pdf)) at[w.text] = w;
    ASSERT_EQ(at.size(), 6u);  // x.trc, page, 1, of, 1... and the two lines
    EXPECT_NEAR(at["x.trc"].x, kPrintLeft, 1.5);
    EXPECT_NEAR(at["x.trc"].y, kPrintTopOffset, h / 2.0);
    EXPECT_NEAR(at["page"].y, at["x.trc"].y, 0.5);
    EXPECT_NEAR(at["one"].x, kPrintLeft, 1.5);
    EXPECT_NEAR(at["three"].x, kPrintLeft, 1.5);
    // The glyph box starts a little below the line's top; the two lines differ by 2 h.
    EXPECT_NEAR(at["one"].y - at["x.trc"].y, kPrintHeaderRows * h, 0.5);
    EXPECT_NEAR(at["three"].y - at["one"].y, 2 * h, 0.5);
    // "page 1 of 1" ends at the page's right edge.
    const double pageTextWidth = 11 * out.ColumnWidth();
    EXPECT_NEAR(at["page"].x, out.printer.width() - pageTextWidth, 1.5);
    const QString boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(boxes.contains("<title>/traces/x.trc</title>")) << boxes.toStdString();
}

// A hex dump and bit columns in the view's fixed-pitch font: every column starts at the same
// x on every line, "fi" and "ff" stay two letters, and a symbol of a control byte (drawn from
// another font) keeps to its column.
TEST_F(PrintTest, ColumnsLineUpInTheViewsFont) {
    const std::string pdf = dir.File("columns.pdf");
    PdfPrinter out(pdf);
    const QStringList lines = {
        QStringLiteral("fi ff 01 fl  0a"),           QStringLiteral("00 11 22 33  44"),
        QString::fromUtf16(u"a\u2400 cd 7f gh  1f"), QStringLiteral("\tb ........ 9a"),
        QStringLiteral("WW MM ii ll  55"),
    };
    Print(out.printer, lines, "columns", "columns.trc");
    // The text's words, below the header's row.
    std::vector<PdfWord> words;
    for (const PdfWord& w : Words(pdf)) {
        if (w.y > kPrintTopOffset + out.LineHeight()) words.push_back(w);
    }
    // The word that begins each line's columns 0, 3, 13 (the tab line: 1, 3, 12).
    std::map<int, std::vector<double>> columnX;
    std::map<QString, int> columnOf = {
        {"fi", 0},  {"00", 0},  {"WW", 0},  {"ff", 3},  {"11", 3}, {"cd", 3},       {"MM", 3},
        {"0a", 13}, {"44", 13}, {"1f", 13}, {"55", 13}, {"b", 1},  {"........", 3}, {"9a", 12},
    };
    for (const PdfWord& w : words) {
        const auto column = columnOf.find(w.text);
        if (column != columnOf.end()) columnX[column->second].push_back(w.x);
    }
    const double width = out.ColumnWidth();
    ASSERT_EQ(columnX[0].size(), 3u);
    ASSERT_EQ(columnX[3].size(), 5u);
    ASSERT_EQ(columnX[13].size(), 4u);
    for (const auto& [column, xs] : columnX) {
        for (double x : xs) EXPECT_NEAR(x, kPrintLeft + column * width, 0.6) << "column " << column;
    }
    // No ligature took two letters into one glyph.
    std::vector<QString> first;
    for (const PdfWord& w : words) first.push_back(w.text);
    EXPECT_NE(std::find(first.begin(), first.end(), "fi"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "fl"), first.end());
    // The lines follow each other at the font's line height.
    EXPECT_NEAR(words[5].y - words[0].y, out.LineHeight(), 0.6);
}

// Below the header a page holds the smallest n lines with n * h >= H - 100 - 2 h; every page
// is headed "page p of N", N counted before the first page.
TEST_F(PrintTest, PagesFollowThePageLimitAndMoreThan65535LinesPrint) {
    const std::string pdf = dir.File("long.pdf");
    PdfPrinter out(pdf, 5000);  // a tall page keeps the file small
    const int lineCount = 70001;
    QStringList lines;
    for (int i = 1; i <= lineCount; ++i) lines.append("L" + QString::number(i));
    std::vector<std::pair<int, int>> told;
    const int printed = Print(out.printer, lines, "long", "long.trc", 0,
                              [&](int page, int count) { told.emplace_back(page, count); });

    const int h = out.LineHeight();
    const int limit = out.printer.height() - kPrintPageReserve - kPrintHeaderRows * h;
    const int perPage = (limit + h - 1) / h;  // smallest n, n*h >= limit
    const int pages = (lineCount + perPage - 1) / perPage;
    EXPECT_EQ(printed, pages);
    ASSERT_EQ(PageCount(pdf), pages);
    ASSERT_EQ(static_cast<int>(told.size()), pages);
    EXPECT_EQ(told.front(), std::make_pair(1, pages));
    EXPECT_EQ(told.back(), std::make_pair(pages, pages));
    const std::vector<PrintedPage> text = Pages(pdf);
    ASSERT_EQ(static_cast<int>(text.size()), pages);
    for (int p = 0; p < pages; ++p) {
        const int first = p * perPage + 1;
        const int count = std::min(perPage, lineCount - p * perPage);
        EXPECT_EQ(text[p].header, QString("long.trc page %1 of %2").arg(p + 1).arg(pages));
        ASSERT_EQ(text[p].lines.size(), count) << "page " << p + 1;
        EXPECT_EQ(text[p].lines.front(), "L" + QString::number(first));
        EXPECT_EQ(text[p].lines.back(), "L" + QString::number(first + count - 1));
    }
}

// A line wider than the page goes on in rows behind "» ", each within the page; the rows count
// for the page limit and the page count. On a landscape page the same line fits whole.
TEST_F(PrintTest, WideLinesWrapBehindAMarkAndFitWholeInLandscape) {
    const std::string pdf = dir.File("wide.pdf");
    PdfPrinter out(pdf, 60);  // a short page: the wrapped rows turn it
    const int columns = out.Columns();
    QString wide;
    for (int i = 0; wide.size() < 2 * columns + 10; ++i) wide += QString::number(i % 10);
    const QStringList lines = {"before", wide, wide.left(columns), "after"};
    Print(out.printer, lines, "wide", "wide.trc");
    QStringList printed;
    for (const PrintedPage& page : Pages(pdf)) printed += page.lines;
    const int continued = columns - 2;
    const QStringList expected = {
        "before",
        wide.left(columns),
        QString::fromUtf8("\u00bb ") + wide.mid(columns, continued),
        QString::fromUtf8("\u00bb ") + wide.mid(columns + continued),
        wide.left(columns),  // exactly the width: one row, as before
        "after",
    };
    EXPECT_EQ(printed, expected);
    // No row runs past the page's right edge.
    const double right = out.printer.width();
    for (const PdfWord& w : Words(pdf))
        EXPECT_LE(w.x + w.text.size() * out.ColumnWidth(), right + 1);
    // Six rows on pages of this height: the count in every header agrees with the pages.
    const int h = out.LineHeight();
    const int limit = out.printer.height() - kPrintPageReserve - kPrintHeaderRows * h;
    const int pages = (6 + (limit + h - 1) / h - 1) / ((limit + h - 1) / h);
    EXPECT_EQ(PageCount(pdf), pages);
    EXPECT_EQ(Pages(pdf).back().header, QString("wide.trc page %1 of %1").arg(pages));

    // A4 turned landscape in the printer set-up: a line a little wider than portrait's fits.
    const std::string portraitPdf = dir.File("portrait.pdf");
    const std::string landscapePdf = dir.File("landscape.pdf");
    PdfPrinter portrait(portraitPdf);
    PdfPrinter landscape(landscapePdf);
    landscape.printer.setPageOrientation(QPageLayout::Landscape);
    const QString longer = wide.left(portrait.Columns() + 20);
    Print(portrait.printer, {longer}, "wide", "wide.trc");
    Print(landscape.printer, {longer}, "wide", "wide.trc");
    EXPECT_EQ(Pages(portraitPdf).front().lines.size(), 2);
    EXPECT_EQ(Pages(landscapePdf).front().lines, QStringList{longer});
}

// A preview takes the first pages, headed with the count of the whole job.
TEST_F(PrintTest, APageLimitPrintsTheFirstPagesOfTheWholeCount) {
    const std::string pdf = dir.File("preview.pdf");
    PdfPrinter out(pdf, 60);
    QStringList lines;
    for (int i = 1; i <= 400; ++i) lines.append("L" + QString::number(i));
    const int printed = Print(out.printer, lines, "preview", "p.trc", 3);
    EXPECT_EQ(printed, 3);
    const std::vector<PrintedPage> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 3u);
    const int h = out.LineHeight();
    const int perPage =
        (out.printer.height() - kPrintPageReserve - kPrintHeaderRows * h + h - 1) / h;
    const int all = (400 + perPage - 1) / perPage;
    EXPECT_EQ(pages[2].header, QString("p.trc page 3 of %1").arg(all));
    EXPECT_EQ(pages[2].lines.back(), "L" + QString::number(3 * perPage));
}

// What the progress throws ends the job before that page: a cancel.
TEST_F(PrintTest, AProgressThatThrowsEndsTheJobBeforeThePage) {
    const std::string pdf = dir.File("cancelled.pdf");
    PdfPrinter out(pdf, 60);
    QStringList lines;
    for (int i = 1; i <= 400; ++i) lines.append("L" + QString::number(i));
    int pagesStarted = 0;
    EXPECT_THROW(Print(out.printer, lines, "cancelled", "c.trc", 0,
                       [&](int page, int) {
                           if (page == 3) throw std::runtime_error("cancelled");
                           ++pagesStarted;
                       }),
                 std::runtime_error);
    EXPECT_EQ(pagesStarted, 2);
    EXPECT_EQ(out.printer.printerState(), QPrinter::Idle);  // the painter ended, the job too
}

}  // namespace
}  // namespace linkscribe
