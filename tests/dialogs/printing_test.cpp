#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <map>

#include "dialogs/printing.h"
#include "support/temp_dir.h"
#include "text/pagination.h"

namespace linkscribe {
namespace {

using test::TempDir;

// A PDF printer at 72 dpi, so device pixels are PDF points, with no margins.
struct PdfPrinter {
    explicit PdfPrinter(const std::string& path, double pageHeightMm = 297) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setResolution(72);
        printer.setPageSize(QPageSize(QSizeF(210, pageHeightMm), QPageSize::Millimeter));
        printer.setFullPage(true);
    }
    int LineHeight() { return QFontMetrics(QFont(), &printer).height(); }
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
    QTextDocument document;
    PrintLines(out.printer, DocumentLines(document), "");
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(PageLines(pdf), std::vector<QStringList>{QStringList{}});
}

TEST_F(PrintTest, LinesSitAtFiftyAndBlankLinesTakeAFullLine) {
    const std::string pdf = dir.File("small.pdf");
    PdfPrinter out(pdf);
    const int h = out.LineHeight();
    PrintLines(out.printer, {"one", "", "three"}, "/traces/x.trc");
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

TEST_F(PrintTest, PagesFollowThePageLimitAndMoreThan65535LinesPrint) {
    const std::string pdf = dir.File("long.pdf");
    PdfPrinter out(pdf, 5000);  // a tall page keeps the file small
    const int lineCount = 70001;
    QStringList lines;
    for (int i = 1; i <= lineCount; ++i) lines.append("L" + QString::number(i));
    PrintLines(out.printer, lines, "long");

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

TEST(DocumentLinesTest, OneLinePerBlockOrSeparatedLineWithoutTheFinalEmptyOne) {
    using namespace Qt::StringLiterals;
    struct Case {
        QString text;
        QStringList lines;
    };
    for (const Case& c : {Case{"", {}}, Case{"\n", {""}}, Case{"a\nb", {"a", "b"}},
                          Case{"a\nb\n", {"a", "b"}}, Case{"a\n\nb", {"a", "", "b"}},
                          // Lines inside a paragraph, as the view loads a decoded file.
                          Case{u"a\u2028b"_s, {"a", "b"}},
                          Case{u"a\u2028\u2028b\nc\u2028d\n"_s, {"a", "", "b", "c", "d"}},
                          Case{u"a\u2028\n"_s, {"a", ""}}, Case{u"\u2028"_s, {""}}}) {
        QTextDocument document;
        document.setPlainText(c.text);
        EXPECT_EQ(DocumentLines(document), c.lines) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace linkscribe
