#include "dialogs/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace linkscribe {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FindDialog1");
    setWindowTitle(tr("Find"));
    setModal(false);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    findEdit_ = new QLineEdit(this);
    findEdit_->setObjectName("FindText");
    label->setBuddy(findEdit_);
    wholeWord_ = new QCheckBox(tr("Match &whole word only"), this);
    wholeWord_->setObjectName("WholeWord");
    matchCase_ = new QCheckBox(tr("Match &case"), this);
    matchCase_->setObjectName("MatchCase");
    wrap_ = new QCheckBox(tr("W&rap around"), this);
    wrap_->setObjectName("WrapAround");
    shownFrames_ = new QCheckBox(tr("Only in frames the frame &list shows"), this);
    shownFrames_->setObjectName("ShownFramesOnly");
    shownFrames_->setToolTip(
        tr("Hits in frames that the list's filter or the chosen call "
           "leaves out are passed over"));
    auto* direction = new QGroupBox(tr("Direction"), this);
    direction->setObjectName("Direction");
    up_ = new QRadioButton(tr("&Up"), direction);
    up_->setObjectName("Up");
    down_ = new QRadioButton(tr("&Down"), direction);
    down_->setObjectName("Down");
    down_->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);
    findNextButton_ = new QPushButton(tr("&Find Next"), this);
    findNextButton_->setObjectName("FindNextButton");
    findNextButton_->setDefault(true);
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
    grid->addWidget(direction, 2, 2, 2, 1);
    grid->addWidget(wrap_, 3, 0, 1, 2);
    grid->addWidget(shownFrames_, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // Like the platform's find dialogs: nothing to find, no Find Next.
    connect(findEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { findNextButton_->setEnabled(!text.isEmpty()); });
    connect(findNextButton_, &QPushButton::clicked, this, &FindDialog::FindNext);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::FindText() const {
    return findEdit_->text();
}

SearchOptions FindDialog::Options() const {
    return {.wholeWord = wholeWord_->isChecked(), .matchCase = matchCase_->isChecked()};
}

bool FindDialog::Backward() const {
    return up_->isChecked();
}

bool FindDialog::Wrap() const {
    return wrap_->isChecked();
}

bool FindDialog::ShownFramesOnly() const {
    return shownFrames_->isChecked();
}

}  // namespace linkscribe
