#include "app/filter_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "qt/qt_text.h"

namespace linkscribe {

namespace {

QComboBox* MakeNumberBox(QWidget* parent, const char* name, const QStringList& choices, int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(choices);
    box->setCurrentIndex(0);
    box->setFixedWidth(width);
    return box;
}

QStringList NumberChoices(int last) {
    QStringList choices;
    for (int i = 0; i <= last; ++i) choices << QString::number(i);
    return choices;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

}  // namespace

FilterPanel::FilterPanel(QWidget* parent) : QGroupBox(tr("&Filter"), parent) {
    setObjectName(QStringLiteral("Filter_Panel"));
    setFixedSize(464, 79);

    noReceiverReady_ = MakeCheckBox(this, "RR", tr("&No Receiver Ready"), true);
    cardNumberOn_ = MakeCheckBox(this, "CardNumberCheckBox", tr("&Card No."), false);
    cardNumber_ =
        MakeNumberBox(this, "CardNumberCB", NumberChoices(29) << QStringLiteral("30 "), 49);
    portNumberOn_ = MakeCheckBox(this, "PortNumberCheckBox", tr("&Port No."), false);
    portNumber_ = MakeNumberBox(this, "PortNumberCB", NumberChoices(30), 41);
    callReferenceOn_ = MakeCheckBox(this, "CRCheckBox", tr("Call &Reference"), false);
    callReference_ = new QLineEdit(QStringLiteral("1"), this);
    callReference_->setObjectName(QStringLiteral("CR_Edit"));
    callReference_->setFixedWidth(33);
    teiOn_ = MakeCheckBox(this, "TEICheckBox", tr("&TEI"), false);
    tei_ = MakeNumberBox(this, "TEI_CB", NumberChoices(127), 49);

    // Two rows; the second row's boxes stand under the card and port boxes.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(noReceiverReady_, 0, 0);
    grid->addWidget(cardNumberOn_, 0, 1);
    grid->addWidget(cardNumber_, 0, 2);
    grid->addWidget(portNumberOn_, 0, 3);
    grid->addWidget(portNumber_, 0, 4);
    grid->addWidget(callReferenceOn_, 1, 1);
    grid->addWidget(callReference_, 1, 2, Qt::AlignLeft);
    grid->addWidget(teiOn_, 1, 3);
    grid->addWidget(tei_, 1, 4);
    grid->setColumnStretch(5, 1);
}

FilterSettings FilterPanel::Settings() const {
    FilterSettings settings;
    settings.noReceiverReady = noReceiverReady_->isChecked();
    settings.cardNumberOn = cardNumberOn_->isChecked();
    settings.cardNumberText = QStringToText(cardNumber_->currentText());
    settings.portNumberOn = portNumberOn_->isChecked();
    settings.portNumberText = QStringToText(portNumber_->currentText());
    settings.teiOn = teiOn_->isChecked();
    settings.teiText = QStringToText(tei_->currentText());
    settings.callReferenceOn = callReferenceOn_->isChecked();
    settings.callReferenceText = QStringToText(callReference_->text());
    return settings;
}

}  // namespace linkscribe
