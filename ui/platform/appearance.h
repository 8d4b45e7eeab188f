// Following the desktop's colour scheme, dark or light, and where Skyloom
// draws its own title bars, the desktop's order of the title buttons. Each
// window system has its own way to tell: the settings portal over D-Bus on
// Linux, the registry on Windows (one file per platform).
#pragma once

#include <QPalette>
#include <cstdint>

namespace skyloom {

enum class Color_Scheme { Light, Dark };

// The scheme the settings portal's org.freedesktop.appearance color-scheme
// asks for: 1 prefers dark; 0 (no preference), 2 (prefers light) and any
// value a later portal may add keep the light one.
Color_Scheme Scheme_For_Portal_Value(std::uint32_t value);

// The scheme Windows' AppsUseLightTheme value asks for: 0 dark, any other
// light.
Color_Scheme Scheme_For_Apps_Use_Light_Theme(std::uint32_t value);

// A dark palette for a style that has none of its own (Fusion's colours,
// dark): light text on dark grey, every caption at least 4.5:1 against its
// ground.
QPalette Dark_Palette();

// Gives the application the scheme's palette, which every window, the
// title bars included, takes: the light one is the palette the program
// started with, the dark one Dark_Palette. Where the style paints no
// palette of its own (Windows' native style) the dark scheme also takes
// Fusion. Does nothing while the scheme is already the application's.
void Apply_Color_Scheme(Color_Scheme scheme);

// Follows the desktop's colour scheme, and its title button layout, from
// the start and while the program runs. Called once, after the application
// is made and before its first window shows; the windows show light and
// change when the desktop's answer comes, so the start waits for nothing.
// Where there is nothing to ask (no session bus, no portal) it changes
// nothing and reads no file.
void Follow_Desktop_Appearance();

} // namespace skyloom
