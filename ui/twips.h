// Places and sizes of the windows' controls are given in twips (1/1440
// inch). This is the one conversion to Qt's device-independent pixels:
// 15 twips make a pixel at 96 dots per inch, and Qt's own scaling serves
// screens of higher density.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace skyloom {

inline constexpr int Twips_Per_Pixel = 15;

constexpr int Pixels(int twips)
{
    return (twips + Twips_Per_Pixel / 2) / Twips_Per_Pixel;
}

// A rectangle in twips, from the top-left corner of its window or frame.
struct Twips_Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline QRect To_Pixels(const Twips_Rect& place)
{
    return {Pixels(place.left), Pixels(place.top), Pixels(place.width), Pixels(place.height)};
}

inline QPoint To_Pixels(int left, int top) { return {Pixels(left), Pixels(top)}; }

inline QSize Pixel_Size(int width, int height) { return {Pixels(width), Pixels(height)}; }

} // namespace skyloom
