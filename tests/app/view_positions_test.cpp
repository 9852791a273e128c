#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "app/view_positions.h"

namespace linkscribe {
namespace {

class ViewSearchTest : public testing::Test {
  protected:
    void Select(int from, int to) {
        QTextCursor cursor(view.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
    }
    std::pair<int, int> Selection() const {
        return {view.textCursor().selectionStart(), view.textCursor().selectionEnd()};
    }
    QPlainTextEdit view;
};

TEST_F(ViewSearchTest, PositionsConvertBetweenViewAndCrLfText) {
    view.setPlainText("ab\n\ncd");  // text: a b CR LF CR LF c d
    struct Case {
        int view;
        std::int64_t text;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 4}, Case{4, 6}, Case{6, 8}}) {
        EXPECT_EQ(ViewToTextPosition(*view.document(), c.view), c.text) << c.view;
        EXPECT_EQ(TextToViewPosition(*view.document(), c.text), c.view) << c.text;
    }
    // On the LF of a break: the start of the next line.
    EXPECT_EQ(TextToViewPosition(*view.document(), 3), 3);
    EXPECT_EQ(ViewSearchText(*view.document()), "ab\r\n\r\ncd");
}

TEST_F(ViewSearchTest, LineSeparatorsInsideAParagraphCountLikeParagraphBreaks) {
    // The same lines once a paragraph each and once in paragraphs of several lines, as the
    // view loads a decoded file: the same view positions, text positions and searched text.
    const QString lines = QString::fromUtf16(u"ab\n\ncd\nx\u00e4y\n\nefg\nh\n");
    QString joined = lines;
    for (int i : {2, 3, 10, 15}) joined[i] = QChar::LineSeparator;
    QPlainTextEdit plain;
    plain.setPlainText(lines);
    view.setPlainText(joined);
    ASSERT_EQ(view.document()->blockCount(), 4);
    ASSERT_EQ(view.document()->characterCount(), plain.document()->characterCount());
    const std::string text = ViewSearchText(*plain.document());
    EXPECT_EQ(text, "ab\r\n\r\ncd\r\nx\xe4y\r\n\r\nefg\r\nh\r\n");
    EXPECT_EQ(ViewSearchText(*view.document()), text);
    for (int p = 0; p < view.document()->characterCount(); ++p) {
        EXPECT_EQ(ViewToTextPosition(*view.document(), p), ViewToTextPosition(*plain.document(), p))
            << p;
    }
    for (std::int64_t t = 0; t <= static_cast<std::int64_t>(text.size()) + 1; ++t) {
        EXPECT_EQ(TextToViewPosition(*view.document(), t), TextToViewPosition(*plain.document(), t))
            << t;
    }
    // c: view position 4 behind two separators, text position 6 behind two CR LF.
    EXPECT_EQ(ViewToTextPosition(*view.document(), 4), 6);
    EXPECT_EQ(TextToViewPosition(*view.document(), 3), 3);  // on an LF: the next line
}

TEST_F(ViewSearchTest, HitBehindALineSeparatorIsSelectedInViewPositions) {
    view.setPlainText(QString::fromUtf16(u"ab\u2028cd\u2028ab\nab"));
    view.moveCursor(QTextCursor::Start);
    const SearchHit cd = SearchInView(view, {.wholeWord = true}, "cd");
    EXPECT_EQ(cd, (SearchHit{5, 2}));  // bounded by the CR and LF around it
    SelectFoundText(view, cd);
    EXPECT_EQ(Selection(), std::make_pair(3, 5));
    EXPECT_EQ(view.textCursor().selectedText(), "cd");
    // Behind the selection: the ab of the third line, then of the fourth.
    std::vector<std::int32_t> found;
    for (SearchHit hit; (hit = SearchInView(view, {}, "ab")).length != 0;) {
        found.push_back(hit.position);
        SelectFoundText(view, hit);
    }
    EXPECT_EQ(found, (std::vector<std::int32_t>{9, 13}));
    EXPECT_EQ(Selection(), std::make_pair(9, 11));
}

TEST_F(ViewSearchTest, HitOnSecondLineIsSelectedInViewPositions) {
    view.setPlainText("ab\ncd");
    const SearchHit hit = SearchInView(view, {}, "cd");
    EXPECT_EQ(hit, (SearchHit{5, 2}));
    SelectFoundText(view, hit);
    EXPECT_EQ(Selection(), std::make_pair(3, 5));
    EXPECT_EQ(view.textCursor().selectedText(), "cd");
}

TEST_F(ViewSearchTest, StepsThroughHitsBehindEachSelection) {
    view.setPlainText("aaaa");
    view.moveCursor(QTextCursor::Start);
    std::vector<std::int32_t> found;
    for (SearchHit hit; (hit = SearchInView(view, {}, "aa")).length != 0;) {
        found.push_back(hit.position);
        SelectFoundText(view, hit);
    }
    EXPECT_EQ(found, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Selection(), std::make_pair(2, 4));  // left as it was
}

TEST_F(ViewSearchTest, SearchStartsBehindAHandMadeSelection) {
    view.setPlainText("x ab\nab");
    Select(1, 4);  // " ab"
    EXPECT_EQ(SearchInView(view, {.wholeWord = true}, "ab"), (SearchHit{7, 2}));
    Select(7, 7);  // caret at the very end
    EXPECT_EQ(SearchInView(view, {}, "b"), (SearchHit{}));
}

TEST_F(ViewSearchTest, Windows1252LettersMatchAsBytes) {
    view.setPlainText(QString::fromUtf8("Stra\u00DFe \u20AC caf\u00E9"));
    EXPECT_EQ(SearchInView(view, {.wholeWord = true}, "Stra"), (SearchHit{}));
    EXPECT_EQ(SearchInView(view, {.wholeWord = true}, "caf"), (SearchHit{10, 3}));
    EXPECT_EQ(SearchInView(view, {}, QString::fromUtf8("\u20AC")), (SearchHit{8, 1}));
}

}  // namespace
}  // namespace linkscribe
