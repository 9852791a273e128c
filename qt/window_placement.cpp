#include "qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace linkscribe {

namespace {

QScreen* ScreenOf(const QWidget& window) {
    return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

// Named here rather than by the application, so that every caller finds the same file. The
// default format is the native one; tests switch it to a private file, as the registry of
// Windows is one for every process.
QSettings UserSettings() {
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("LinkScribe"),
                     QStringLiteral("LinkScribe"));
}

void CenterOnScreen(QWidget& window) {
    QScreen* screen = ScreenOf(window);
    if (screen == nullptr) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void KeepOnScreen(QWidget& window) {
    QScreen* screen = ScreenOf(window);
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize frameExtra = window.frameGeometry().size() - window.size();
    window.resize(window.size().boundedTo(area.size() - frameExtra));
    QRect frame = window.frameGeometry();
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    window.move(frame.topLeft());
}

void SavePlacement(const QWidget& window, const QString& key) {
    UserSettings().setValue(key, window.saveGeometry());
}

bool RestorePlacement(QWidget& window, const QString& key) {
    const QByteArray kept = UserSettings().value(key).toByteArray();
    return !kept.isEmpty() && window.restoreGeometry(kept);
}

}  // namespace linkscribe
