#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>

namespace linkscribe {

// The traces opened last, the latest first, kept in the user settings from one run to the
// next: each once, as a full path, at most kLimit of them.
class RecentFiles {
  public:
    static constexpr int kLimit = 8;

    explicit RecentFiles(QString key = QStringLiteral("RecentFiles/traces"));
    QStringList Paths() const;
    // path first, an earlier entry of it removed, the oldest beyond the limit dropped.
    void Add(const QString& path);
    void Clear();
    // The folder of the latest one, empty when there is none.
    QString LatestFolder() const;

  private:
    QString key_;
};

// File > Recent Files: the recent traces, "&1 name" to "&8 name" with the full path as tool
// tip, one that no longer exists shown disabled; then Clear. Filled anew each time it opens.
class RecentFilesMenu : public QMenu {
    Q_OBJECT
  public:
    explicit RecentFilesMenu(QWidget* parent = nullptr);
    RecentFiles& Files() { return files_; }
    // The entries as they are now; also before each opening.
    void Fill();

  signals:
    void fileChosen(const QString& path);

  private:
    RecentFiles files_;
};

}  // namespace linkscribe
