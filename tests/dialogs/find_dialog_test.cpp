/*
 * Drives one FindDialog through its child widgets, found by object name, and reads the result back
 * through its getters and its FindNext signal. The steps share that dialog, so each one starts
 * from the state the earlier ones left: defaults, typed text, options, then Enter and Cancel.
 */
#include "dialogs/find_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "support/widgets.h"

namespace linkscribe {
namespace {

TEST(FindDialogTest, OptionsStartOffAndFindNextNeedsText) {
    FindDialog dialog;
    auto* findEdit = test::Child<QLineEdit>(dialog, "FindText");
    auto* wholeWord = test::Child<QCheckBox>(dialog, "WholeWord");
    auto* matchCase = test::Child<QCheckBox>(dialog, "MatchCase");
    auto* findNext = test::Child<QPushButton>(dialog, "FindNextButton");
    EXPECT_FALSE(dialog.isModal());
    EXPECT_FALSE(dialog.Options().wholeWord);
    EXPECT_FALSE(dialog.Options().matchCase);
    // Down, to the end, over the whole text: the search as it always was.
    EXPECT_FALSE(dialog.Backward());
    EXPECT_FALSE(dialog.Wrap());
    EXPECT_FALSE(dialog.ShownFramesOnly());
    EXPECT_FALSE(findNext->isEnabled());
    QSignalSpy spy(&dialog, &FindDialog::FindNext);
    // The text has to come before the click: the button is disabled while the field is empty, and
    // a disabled button ignores click().
    findEdit->setText("isdn");
    wholeWord->setChecked(true);
    matchCase->setChecked(true);
    findNext->click();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(dialog.FindText(), "isdn");
    EXPECT_TRUE(dialog.Options().wholeWord);
    EXPECT_TRUE(dialog.Options().matchCase);
    test::Child<QRadioButton>(dialog, "Up")->click();
    test::Child<QCheckBox>(dialog, "WrapAround")->setChecked(true);
    test::Child<QCheckBox>(dialog, "ShownFramesOnly")->setChecked(true);
    EXPECT_TRUE(dialog.Backward());
    EXPECT_TRUE(dialog.Wrap());
    EXPECT_TRUE(dialog.ShownFramesOnly());
    // Shown only now, as the key press needs a visible dialog and the hidden check after Cancel
    // would otherwise prove nothing.
    dialog.show();
    // Enter is Find Next.
    QTest::keyClick(findEdit, Qt::Key_Return);
    // One signal from the click and one from Enter.
    EXPECT_EQ(spy.count(), 2);
    test::Child<QPushButton>(dialog, "CancelButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.FindText(), "isdn");  // kept for the next use
}

}  // namespace
}  // namespace linkscribe
