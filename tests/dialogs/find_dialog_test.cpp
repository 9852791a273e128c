/*
 * Drives the modeless find dialog through its controls, found by object name: the options start
 * off, a search text enables the button, and a click emits FindNext, after which the text and
 * options can be read from the dialog.
 */
#include "dialogs/find_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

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
    EXPECT_FALSE(findNext->isEnabled());
    QSignalSpy spy(&dialog, &FindDialog::FindNext);
    // The text must come before the click: a disabled QPushButton ignores click(), and the spy
    // would count nothing.
    findEdit->setText("isdn");
    wholeWord->setChecked(true);
    matchCase->setChecked(true);
    findNext->click();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(dialog.FindText(), "isdn");
    EXPECT_TRUE(dialog.Options().wholeWord);
    EXPECT_TRUE(dialog.Options().matchCase);
    // Shown first, so that Cancel has a visible window to hide.
    dialog.show();
    test::Child<QPushButton>(dialog, "CancelButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.FindText(), "isdn");  // kept for the next use
}

}  // namespace
}  // namespace linkscribe
