#pragma once

#include <new>
#include <string>
#include <type_traits>

#include "common/io_error.h"

namespace linkscribe {

inline constexpr char kOutOfMemoryMessage[] = "Out of memory";

// Runs one user action at the program's edge: an IoError, or memory running out (a huge line,
// a hostile file), ends it with its message passed to showError, and the window stays
// usable. False when the action ended so, or returned false itself.
template <typename Action, typename ShowError>
bool RunGuarded(Action&& action, ShowError&& showError) {
    try {
        if constexpr (std::is_same_v<decltype(action()), bool>) {
            return action();
        } else {
            action();
            return true;
        }
    } catch (const IoError& error) {
        showError(std::string(error.what()));
    } catch (const std::bad_alloc&) {
        showError(std::string(kOutOfMemoryMessage));
    }
    return false;
}

}  // namespace linkscribe
