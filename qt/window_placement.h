#pragma once

class QSettings;
class QString;
class QWidget;

namespace linkscribe {

// The program's user settings, in the platform's usual place.
QSettings UserSettings();

// Centres a window (its frame, where it has one) on its screen's available area.
void CenterOnScreen(QWidget& window);

// Shrinks a window where it is larger than its screen's available area and moves it so that
// all of its frame lies on that area.
void KeepOnScreen(QWidget& window);

// The size and position of a window, kept under key in UserSettings() from one run to the
// next. Restore returns false when nothing was
// kept yet; a place that lies on no screen now comes back on one.
void SavePlacement(const QWidget& window, const QString& key);
bool RestorePlacement(QWidget& window, const QString& key);

}  // namespace linkscribe
