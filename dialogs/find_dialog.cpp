#include "tools/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace linkscribe {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FindDialog1");
    setWindowTitle(tr("Find"));
    setModal(false);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName("FindText");
    label->setBuddy(findEdit);
    wholeWordBox = new QCheckBox(tr("Match &whole word only"), this);
    wholeWordBox->setObjectName("WholeWord");
    matchCaseBox = new QCheckBox(tr("Match &case"), this);
    matchCaseBox->setObjectName("MatchCase");
    findNextButton = new QPushButton(tr("&Find Next"), this);
    findNextButton->setObjectName("FindNextButton");
    findNextButton->setDefault(true);
    findNextButton->setEnabled(false);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName("CancelButton");

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(findEdit, 0, 1);
    grid->addWidget(findNextButton, 0, 2);
    grid->addWidget(wholeWordBox, 1, 0, 1, 2);
    grid->addWidget(cancelButton, 1, 2);
    grid->addWidget(matchCaseBox, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Like the platform's find dialogs: nothing to find, no Find Next.
    connect(findEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { findNextButton->setEnabled(!text.isEmpty()); });
    connect(findNextButton, &QPushButton::clicked, this, &FindDialog::FindNext);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::FindText() const {
    return findEdit->text();
}

SearchOptions FindDialog::Options() const {
    return {.wholeWord = wholeWordBox->isChecked(), .matchCase = matchCaseBox->isChecked()};
}

}  // namespace linkscribe
