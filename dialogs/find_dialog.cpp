/*
 * Collects a search text and two options and leaves the searching to whoever receives the FindNext
 * signal. The receiver reads FindText and Options at that moment, so it gets the current state of
 * the fields.
 */
#include "dialogs/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace linkscribe {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FindDialog1");
    setWindowTitle(tr("Find"));
    setModal(false);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    findEdit_ = new QLineEdit(this);
    findEdit_->setObjectName("FindText");
    // The buddy link makes the label's Alt+N shortcut move the focus to the edit field.
    label->setBuddy(findEdit_);
    wholeWord_ = new QCheckBox(tr("Match &whole word only"), this);
    wholeWord_->setObjectName("WholeWord");
    matchCase_ = new QCheckBox(tr("Match &case"), this);
    matchCase_->setObjectName("MatchCase");
    findNextButton_ = new QPushButton(tr("&Find Next"), this);
    findNextButton_->setObjectName("FindNextButton");
    findNextButton_->setDefault(true);
    // Disabled by hand because the field starts empty and textChanged is emitted only on a change.
    findNextButton_->setEnabled(false);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName("CancelButton");

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(findEdit_, 0, 1);
    grid->addWidget(findNextButton_, 0, 2);
    grid->addWidget(wholeWord_, 1, 0, 1, 2);
    grid->addWidget(cancelButton, 1, 2);
    grid->addWidget(matchCase_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Like the platform's find dialogs: nothing to find, no Find Next.
    connect(findEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { findNextButton_->setEnabled(!text.isEmpty()); });
    // A signal connected to a signal: the click is passed on and the dialog stays open for the
    // next search.
    connect(findNextButton_, &QPushButton::clicked, this, &FindDialog::FindNext);
    // Closing only hides the dialog, as it is not set to delete itself, so text and options are
    // still there when it is shown again.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::FindText() const {
    return findEdit_->text();
}

SearchOptions FindDialog::Options() const {
    return {.wholeWord = wholeWord_->isChecked(), .matchCase = matchCase_->isChecked()};
}

}  // namespace linkscribe
