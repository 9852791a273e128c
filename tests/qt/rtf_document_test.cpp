#include <gtest/gtest.h>

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>

#include "qt/rtf_document.h"

namespace linkscribe {
namespace {

// Qt lays out a word in time with the square of its length, so long words get zero-width
// spaces as break opportunities; everything else is kept as it was.
TEST(WithWordBreaks, BreaksOnlyLongWordsAndNeverASurrogatePair) {
    const QString zwsp = QString(QChar(kWordBreak));
    struct Case {
        const char* name;
        QString text;
        int wordLengthBefore;
        QString expected;
        int wordLengthAfter;
    };
    const QString longWord(600, u'a');
    const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");  // U+1F600, two UTF-16 units
    const Case cases[] = {
        {"ShortWordsUnchanged", "two words", 0, "two words", 5},
        {"LongWordBrokenEvery256", longWord, 0,
         QString(256, u'a') + zwsp + QString(256, u'a') + zwsp + QString(88, u'a'), 88},
        {"CountGoesOnFromTheRunInFront", "abcd", 254, "ab" + zwsp + "cd", 2},
        {"BlankStartsAWordAfresh", "ab cd", 255, "a" + zwsp + "b cd", 2},
        {"NoBreakInFrontOfABlank", " x", 256, " x", 1},
        {"NoBreakInsideASurrogatePair", "a" + pair + "b", 254, "a" + pair + zwsp + "b", 1},
    };
    for (const Case& c : cases) {
        int wordLength = c.wordLengthBefore;
        EXPECT_EQ(WithWordBreaks(c.text, wordLength), c.expected) << c.name;
        EXPECT_EQ(wordLength, c.wordLengthAfter) << c.name;
    }
}

// A paragraph of many runs: each run keeps its format, the breaks count over the runs.
TEST(LoadRtfIntoDocument, KeepsEveryRunsFormatInALongParagraph) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i) rtf += i % 2 == 0 ? "\\b a" : "\\b0 b";
    rtf += "}";
    QTextDocument document;
    LoadRtfIntoDocument(rtf, document);
    EXPECT_FALSE(document.isUndoRedoEnabled());
    ASSERT_EQ(document.blockCount(), 1);
    QString text;
    for (auto it = document.firstBlock().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        QString shown = fragment.text();
        shown.remove(QChar(kWordBreak));
        text += shown;
        for (const QChar c : shown) {
            EXPECT_EQ(fragment.charFormat().fontWeight(), c == u'a' ? QFont::Bold : QFont::Normal);
        }
    }
    QString expected;
    for (int i = 0; i < 1000; ++i) expected += i % 2 == 0 ? u'a' : u'b';
    EXPECT_EQ(text, expected);
    EXPECT_EQ(document.toPlainText().count(QChar(kWordBreak)), 3);  // after 256, 512 and 768
}

}  // namespace
}  // namespace linkscribe
