#pragma once

class QWidget;

namespace linkscribe {

// Centres a window (its frame, where it has one) on its screen's available area.
void CenterOnScreen(QWidget& window);

}  // namespace linkscribe
