#pragma once

#include <QGuiApplication>

namespace linkscribe {

// The wait cursor while the GUI thread writes something long out (the frame list's exports),
// so that a window that does not answer for a while says why.
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace linkscribe
