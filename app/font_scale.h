#pragma once

#include <QFont>
#include <QFontInfo>
#include <QtMath>
#include <algorithm>

namespace linkscribe {

// How much larger than the 9-point font at 96 dpi (12 pixels high), for which the window's
// fixed sizes were laid out, the desktop's font is: those sizes grow by it, so that a larger
// desktop font or font resolution never cuts a caption short. 1 at that font or a smaller one.
inline qreal FontScale(const QFont& font) {
    constexpr qreal kLaidOutPixels = 12;
    return std::max<qreal>(1, QFontInfo(font).pixelSize() / kLaidOutPixels);
}

inline int Scaled(int pixels, qreal scale) {
    return qRound(pixels * scale);
}

}  // namespace linkscribe
