#pragma once

#include <QIcon>

namespace linkscribe {

// One of the program's own icons (app/icons/NAME.svg), drawn from the SVG at the size and the
// device pixel ratio asked for, so the tool bar looks the same, and sharp, whatever icon theme
// and scaling the desktop has. A null icon for a name that is not there.
QIcon ProgramIcon(const char* name);

}  // namespace linkscribe
