#include "tools/About_Unit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}
}  // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Form2");
    setWindowTitle("LinkScribe");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(261, 226);

    Label1 = PlaceLabel(this, "Label1", "LinkScribe", 64, 16);
    QFont titleFont("Comic Sans MS");
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
    Label1->setPalette(palette);
    Label1->adjustSize();

    Label2 = PlaceLabel(this, "Label2", "version", 16, 64);
    Label9 = PlaceLabel(this, "Label9", "1.74", 96, 64);
    Label6 = PlaceLabel(this, "Label6", "trace formats ", 16, 120);
    Label10 = PlaceLabel(this, "Label10", "Capidog, W@tchUSB, Tevitel", 96, 120);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(96, 184, 73, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::SetText(const linkscribe::language&) {}

void TForm2::Button1Click() {
    accept();
}

void TForm2::showEvent(QShowEvent* event) {
    // Centred on the screen, not over the main window.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // OK is the only way out: Escape does not close the box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
