#pragma once

#include <QGuiApplication>

namespace linkscribe {

// The wait cursor while the GUI thread writes a long decode out (a save, a print), so that a
// window that does not answer for seconds says why.
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace linkscribe
