#pragma once

#include <string>

namespace linkscribe {

// Eight random lower-case letters and digits: the varying part of the program's own fresh
// file and folder names, which are then created exclusively.
std::string RandomNamePart();

}  // namespace linkscribe
