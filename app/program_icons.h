#pragma once

#include <QIcon>

namespace linkscribe {

// One of the program's own icons (app/icons/NAME.svg), drawn at the sizes tool bars and menus
// use, so the tool bar looks the same whatever icon theme the desktop offers, or none. A
// null icon for a name that is not there.
QIcon ProgramIcon(const char* name);

}  // namespace linkscribe
