// Where a window of its own opens beside the main window: wholly on the
// main window's screen, and covering none of the main window where the
// screen has room.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace skyloom {

// The frame rectangle, of `frame`'s size or as much of it as `screen` holds,
// for a window opened beside the frame `beside`: wholly in `screen` (a
// screen's available area), to the right of `beside` where there is room,
// else to its left, below it, above it; where no side has room, the one of
// those places, moved onto the screen, that covers least of `beside`.
QRect Place_Beside(QSize frame, const QRect& beside, const QRect& screen);

// Sizes and moves the window `window`, not yet shown, to its place beside
// the shown `beside` on `beside`'s screen, its frame taken to be as wide as
// `beside`'s. The window system may still place it (Wayland does), but not
// beyond the screen by its size.
void Open_Beside(QWidget& window, const QWidget& beside);

} // namespace skyloom
