#include "app/filter_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/font_scale.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {

QComboBox* MakeNumberBox(QWidget* parent, const char* name, const QStringList& choices, int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Typed text outside the list becomes the current text but is not added to the choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(choices);
    box->setCurrentIndex(0);
    box->setFixedWidth(width);
    return box;
}

// Includes last itself: NumberChoices(127) gives 128 entries, "0" to "127".
QStringList NumberChoices(int last) {
    QStringList choices;
    for (int i = 0; i <= last; ++i) choices << QString::number(i);
    return choices;
}

// A field's visible label is its check box, which Qt does not take for a name: unnamed, the
// field is read out as its group. A combo box on Linux is named by its text and labelled by a
// label whose buddy it is, so it gets a label for assistive technology only, and its line
// edit, which has the focus, the name too.
void NameField(QWidget* field, const QString& name) {
    field->setAccessibleName(name);
    auto* box = qobject_cast<QComboBox*>(field);
    if (box == nullptr) return;
    box->lineEdit()->setAccessibleName(name);
    auto* label = new QLabel(name, field->parentWidget());
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    label->setBuddy(field);
    label->setVisible(false);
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
    const qreal scale = FontScale(font());
    setFixedSize(Scaled(464, scale), Scaled(79, scale));

    noReceiverReady_ = MakeCheckBox(this, "RR", tr("&No Receiver Ready"), true);
    cardNumberOn_ = MakeCheckBox(this, "CardNumberCheckBox", tr("&Card No."), false);
    cardNumber_ = MakeNumberBox(this, "CardNumberCB", NumberChoices(29) << QStringLiteral("30 "),
                                Scaled(49, scale));
    portNumberOn_ = MakeCheckBox(this, "PortNumberCheckBox", tr("&Port No."), false);
    portNumber_ = MakeNumberBox(this, "PortNumberCB", NumberChoices(30), Scaled(41, scale));
    callReferenceOn_ = MakeCheckBox(this, "CRCheckBox", tr("Call &Reference"), false);
    callReference_ = new QLineEdit(QStringLiteral("1"), this);
    callReference_->setObjectName(QStringLiteral("CR_Edit"));
    callReference_->setFixedWidth(Scaled(33, scale));
    teiOn_ = MakeCheckBox(this, "TEICheckBox", tr("&TEI"), false);
    tei_ = MakeNumberBox(this, "TEI_CB", NumberChoices(127), Scaled(49, scale));

    NameField(cardNumber_, tr("Card number"));
    NameField(portNumber_, tr("Port number"));
    NameField(callReference_, tr("Call reference"));
    NameField(tei_, tr("TEI"));
    // The check boxes say what they switch on, so no name is a field's too.
    cardNumberOn_->setAccessibleName(tr("Card No. filter"));
    portNumberOn_->setAccessibleName(tr("Port No. filter"));
    callReferenceOn_->setAccessibleName(tr("Call Reference filter"));
    teiOn_->setAccessibleName(tr("TEI filter"));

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

QList<QWidget*> FilterPanel::Controls() const {
    return {noReceiverReady_, cardNumberOn_,  cardNumber_, portNumberOn_, portNumber_,
            callReferenceOn_, callReference_, teiOn_,      tei_};
}

// Texts are passed on even when their check box is off, and are not checked for being numbers.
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
