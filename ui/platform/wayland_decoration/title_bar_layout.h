// The title bar that Skyloom draws around its windows on Wayland, where the
// compositor leaves it to the program: which buttons a window gets, and
// where each part of the frame is. Plain functions of the window's flags
// and sizes, so they are checked without a compositor.
#pragma once

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <Qt>

namespace skyloom::title_bar {

struct Buttons {
    bool close = false;
    bool maximise = false;
    bool minimise = false;
    friend bool operator==(const Buttons&, const Buttons&) = default;
};

// The buttons the window allows: close with a close button, minimise with
// a minimise button, maximise only with a maximise button on a window that
// can change size. A window whose flags leave the buttons to the system
// (no Qt::CustomizeWindowHint) gets what its type has by default: a dialog
// close only, any other window all three.
Buttons Buttons_For(Qt::WindowFlags flags, QSize minimum_size, QSize maximum_size);

// Whether the user may change the window's size by dragging its frame.
bool Resizable(QSize minimum_size, QSize maximum_size);

// The frame around the client area: a border at the sides and below, the
// title bar above.
inline constexpr QMargins Frame_Margins{3, 30, 3, 3};

enum class Part {
    Client,   // the window's own area
    Title,    // the title bar outside the buttons: dragging it moves the window
    Close,
    Maximise,
    Minimise,
    Edge,     // the border: dragging it resizes a resizable window
};

// The square of one button in a frame frame_width pixels wide; empty when
// the window has no such button. From the right: close, maximise, minimise.
QRect Button_Rect(Part button, const Buttons& buttons, int frame_width);

// Where the title is written: from the left border to the first button.
QRect Title_Rect(const Buttons& buttons, int frame_width);

struct Hit {
    Part part = Part::Client;
    Qt::Edges edges; // the edges a drag on Part::Edge moves
    friend bool operator==(const Hit&, const Hit&) = default;
};

// The part of a frame of frame_size (client area plus Frame_Margins) at
// point, in the frame's coordinates. The border is an edge to drag only on
// a resizable window; on any other it is title bar above and nothing
// (Part::Client) elsewhere.
Hit Part_At(QPointF point, QSize frame_size, const Buttons& buttons, bool resizable);

} // namespace skyloom::title_bar
