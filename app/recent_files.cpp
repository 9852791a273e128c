/*
 * Keeps a list of paths under one settings key and shows it as a menu. The list is read from the
 * settings on each use and never cached, so separate RecentFiles objects with the same key see the
 * same entries. The menu rebuilds its actions from that list and reports a choice through
 * fileChosen; adding the opened file to the list is left to others.
 */
#include "app/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "qt/window_placement.h"

namespace linkscribe {

RecentFiles::RecentFiles(QString key) : key_(std::move(key)) {}

// A missing key gives an empty list. Empty strings are dropped and the length is cut here too, so
// a stored list that breaks the rules still comes out usable.
QStringList RecentFiles::Paths() const {
    QStringList paths = UserSettings().value(key_).toStringList();
    paths.removeAll(QString());
    while (paths.size() > kLimit) paths.removeLast();
    return paths;
}

void RecentFiles::Add(const QString& path) {
    // As the platform writes paths: with "\\" on Windows.
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QStringList paths = Paths();
    // Removing before prepending keeps a path from appearing twice: reopening the third of 8 moves
    // it to the front and leaves 8, while a new path makes 9 and the last one drops out.
    paths.removeAll(full);
    paths.prepend(full);
    while (paths.size() > kLimit) paths.removeLast();
    UserSettings().setValue(key_, paths);
}

void RecentFiles::Clear() {
    UserSettings().remove(key_);
}

QString RecentFiles::LatestFolder() const {
    const QStringList paths = Paths();
    return paths.isEmpty() ? QString()
                           : QDir::toNativeSeparators(QFileInfo(paths.first()).absolutePath());
}

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu(tr("Recent &Files"), parent) {
    setObjectName(QStringLiteral("RecentFilesMenu"));
    menuAction()->setObjectName(QStringLiteral("RecentFilesAction"));
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::Fill);
    // Gives the menu its entries before it is first opened.
    Fill();
}

void RecentFilesMenu::Fill() {
    clear();
    const QStringList paths = files_.Paths();
    int number = 0;
    for (const QString& path : paths) {
        ++number;
        const QFileInfo file(path);
        // The file name goes in last, so a "%1" inside it is not taken for a placeholder.
        QAction* entry = addAction(QStringLiteral("&%1 %2").arg(number).arg(file.fileName()));
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(number));
        entry->setData(path);
        // Gone since (moved, on a removed medium): shown, but not to be opened.
        const bool there = file.isFile();
        entry->setEnabled(there);
        entry->setToolTip(there ? path : tr("%1 (not found)").arg(path));
        connect(entry, &QAction::triggered, this, [this, path] { emit fileChosen(path); });
    }
    if (paths.isEmpty()) addAction(tr("No traces opened yet"))->setEnabled(false);
    // QMenu does not show the tool tips of its actions unless told to.
    setToolTipsVisible(true);
    addSeparator();
    QAction* clearEntry = addAction(tr("&Clear List"));
    clearEntry->setObjectName(QStringLiteral("ClearRecentFiles"));
    clearEntry->setEnabled(!paths.isEmpty());
    connect(clearEntry, &QAction::triggered, this, [this] {
        files_.Clear();
        // Not from inside the entry's own signal: filling anew deletes it.
        QMetaObject::invokeMethod(this, &RecentFilesMenu::Fill, Qt::QueuedConnection);
    });
}

}  // namespace linkscribe
