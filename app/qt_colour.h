#pragma once

#include <QColor>

#include "text/contrast.h"

namespace linkscribe {

// Qt's colours and the Qt-free ones that contrast and row colours are reckoned in.
inline Rgb RgbOf(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

inline QColor QColorOf(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace linkscribe
