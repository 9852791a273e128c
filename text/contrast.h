#pragma once

#include <cstdint>

namespace linkscribe {

// A colour of the sRGB space, 8 bits a channel.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The least contrast between text and its background that WCAG 2 asks for (level AA).
inline constexpr double kMinimumTextContrast = 4.5;

// WCAG 2's relative luminance: 0 for black, 1 for white.
double RelativeLuminance(Rgb colour);
// WCAG 2's contrast ratio, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 to 21.
double ContrastRatio(Rgb a, Rgb b);
// A palette whose text is lighter than its background.
bool IsDarkPalette(Rgb background, Rgb text);

}  // namespace linkscribe
