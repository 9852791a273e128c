#include "dialogs/about_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <tuple>

#include "qt/qt_text.h"
#include "qt/window_placement.h"

namespace linkscribe {

namespace {
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}
}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Form2");
    setWindowTitle("LinkScribe");
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(261, 226);

    QLabel* title = PlaceLabel(this, "Label1", "LinkScribe", 64, 16);
    QFont titleFont("Comic Sans MS");
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
    title->setPalette(palette);
    title->adjustSize();

    PlaceLabel(this, "Label2", tr("version"), 16, 64);
    PlaceLabel(this, "Label9", QStringLiteral(LINKSCRIBE_VERSION), 96, 64);  // from the build
    PlaceLabel(this, "Label6", tr("trace formats "), 16, 120);
    PlaceLabel(this, "Label10", "Capidog, W@tchUSB, Tevitel", 96, 120);
    folderCaption_ = PlaceLabel(this, "FolderCaption", tr("program folder"), 16, 148);
    programFolder_ = PlaceLabel(this, "ProgramFolder", "", 96, 148);
    installedCaption_ = PlaceLabel(this, "InstalledCaption", tr("installed"), 16, 164);
    installedFolder_ = PlaceLabel(this, "InstalledFolder", "", 96, 164);
    installedCaption_->hide();
    installedFolder_->hide();

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("Button1");
    ok->setGeometry(96, 184, 73, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::SetProgramFolder(const std::string& folder, const std::string& installed) {
    constexpr int kColumn = 96;  // where the values stand
    constexpr int kGap = 6;      // after a caption that reaches into their column
    constexpr int kMargin = 8;
    for (auto [caption, label, path] : {std::tuple{folderCaption_, programFolder_, &folder},
                                        {installedCaption_, installedFolder_, &installed}}) {
        const QString text = PathToQString(*path);
        // Any length fits: shortened in the middle, so the start and the name at its end show.
        const int x = std::max(kColumn, caption->geometry().right() + 1 + kGap);
        const int width = this->width() - kMargin - x;
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, width));
        label->setToolTip(text);
        label->setGeometry(x, caption->y(), width, label->sizeHint().height());
    }
    installedCaption_->setVisible(!installed.empty());
    installedFolder_->setVisible(!installed.empty());
}

void AboutBox::showEvent(QShowEvent* event) {
    // Centred on the screen, not over the main window.
    CenterOnScreen(*this);
    QDialog::showEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // OK is the only way out: Escape does not close the box.
    if (event->key() == Qt::Key_Escape) {
        // Accepted here and kept from QDialog, whose own handler would reject the dialog on
        // Escape. Enter still reaches it and presses the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace linkscribe
