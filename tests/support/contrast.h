// The contrast of two colours as WCAG 2 defines it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, the lighter above; 1 for alike colours, 21
// for black on white. Text wants at least 4.5.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace skyloom::testing {

inline double Relative_Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

inline double Contrast(const QColor& a, const QColor& b)
{
    const double la = Relative_Luminance(a);
    const double lb = Relative_Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace skyloom::testing
