#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <map>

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

PrintedLines Lines(const QStringList& lines) {
    return [lines](const std::function<void(const QString&)>& print) {
        for (const QString& line : lines) print(line);
    };
}

void Print(QPrinter& printer, const QStringList& lines, const QString& title) {
    PrintLines(printer, ViewFont(), Lines(lines), title);
}

// A PDF printer at 72 dpi, so device pixels are PDF points, with no margins.
struct PdfPrinter {
    explicit PdfPrinter(const std::string& path, double pageHeightMm = 297) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setResolution(72);
        printer.setPageSize(QPageSize(QSizeF(210, pageHeightMm), QPageSize::Millimeter));
        printer.setFullPage(true);
    }
    int LineHeight() { return QFontMetrics(QFont(ColumnFont(ViewFont()), &printer)).height(); }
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

class PrintTest : public testing::Test {
  protected:
    TempDir dir;
};

TEST_F(PrintTest, EmptyViewPrintsOneEmptyPage) {
    const std::string pdf = dir.File("empty.pdf");
    PdfPrinter out(pdf);
    Print(out.printer, {}, "");
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(PageLines(pdf), std::vector<QStringList>{QStringList{}});
}

TEST_F(PrintTest, LinesSitAtFiftyAndBlankLinesTakeAFullLine) {
    const std::string pdf = dir.File("small.pdf");
    PdfPrinter out(pdf);
    const int h = out.LineHeight();
    Print(out.printer, {"one", "", "three"}, "/traces/x.trc");
    const QString boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">(\\w+)<");
    std::map<QString, QPointF> at;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        at[m.captured(3)] = QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    ASSERT_EQ(at.size(), 2u) << boxes.toStdString();
    EXPECT_NEAR(at["one"].x(), kPrintLeft, 1.5);
    EXPECT_NEAR(at["three"].x(), kPrintLeft, 1.5);
    // The glyph box starts a little below the line's top; the two lines differ by 2 h.
    EXPECT_NEAR(at["one"].y(), kPrintTopOffset, h / 2.0);
    EXPECT_NEAR(at["three"].y() - at["one"].y(), 2 * h, 0.5);
    EXPECT_TRUE(boxes.contains("<title>/traces/x.trc</title>")) << boxes.toStdString();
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
    Print(out.printer, lines, "columns");
    const std::vector<PdfWord> words = Words(pdf);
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
    const double width = QFontMetricsF(QFont(ColumnFont(ViewFont()), &out.printer), &out.printer)
                             .horizontalAdvance('M');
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

TEST_F(PrintTest, PagesFollowThePageLimitAndMoreThan65535LinesPrint) {
    const std::string pdf = dir.File("long.pdf");
    PdfPrinter out(pdf, 5000);  // a tall page keeps the file small
    const int lineCount = 70001;
    QStringList lines;
    for (int i = 1; i <= lineCount; ++i) lines.append("L" + QString::number(i));
    Print(out.printer, lines, "long");

    const int h = out.LineHeight();
    const int pageHeight = out.printer.height();
    const int perPage = (pageHeight - kPrintPageReserve + h - 1) / h;  // smallest n, n*h >= limit
    const int pages = (lineCount + perPage - 1) / perPage;
    ASSERT_EQ(PageCount(pdf), pages);
    const std::vector<QStringList> text = PageLines(pdf);
    ASSERT_EQ(static_cast<int>(text.size()), pages);
    for (int p = 0; p < pages; ++p) {
        const int first = p * perPage + 1;
        const int count = std::min(perPage, lineCount - p * perPage);
        ASSERT_EQ(text[p].size(), count) << "page " << p + 1;
        EXPECT_EQ(text[p].front(), "L" + QString::number(first));
        EXPECT_EQ(text[p].back(), "L" + QString::number(first + count - 1));
    }
}

}  // namespace
}  // namespace linkscribe
