// The main window's drag and drop: a trace file dropped on the window or the text is opened.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "app/document.h"
#include "app/main_window.h"
#include "qt/guarded_action.h"
#include "qt/qt_text.h"

namespace linkscribe {

bool MainWindow::TakeDroppedFile(QDropEvent* event, bool drop) {
    if (document_->Busy()) return false;
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return false;
    const QUrl url = data->urls().first();
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (drop) {
        // Open after the drop has finished, so the source is not kept waiting on our boxes.
        const std::string path = PathFromQString(url.toLocalFile());
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                RunGuarded([&] { document_->OpenChosenFile(path); },
                           [this](const std::string& message) { ShowError(message); });
            },
            Qt::QueuedConnection);
    }
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!TakeDroppedFile(event, false)) QMainWindow::dragEnterEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeDroppedFile(event, false)) QMainWindow::dragMoveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!TakeDroppedFile(event, true)) QMainWindow::dropEvent(event);
}

}  // namespace linkscribe
