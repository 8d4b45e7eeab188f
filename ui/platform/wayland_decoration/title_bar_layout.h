// The title bar that Skyloom draws around its windows on Wayland, where the
// compositor leaves it to the program: which buttons a window gets, in the
// order and on the side the desktop puts them, where each part of the frame
// is, and the bar's colours. Plain functions of the window's flags, sizes
// and palette, so they are checked without a compositor.
#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPainterPath>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringView>
#include <Qt>
#include <vector>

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
// title bar above, as high as a GNOME title bar.
inline constexpr QMargins Frame_Margins{3, 37, 3, 3};

// The radius of the frame's two top corners, as round as GNOME's.
inline constexpr int Corner_Radius = 8;

// The frame's outline in a frame of frame_size, along the middle of its
// outermost pixels: the top corners round, the bottom ones square.
QPainterPath Frame_Outline(QSize frame_size);

enum class Part {
    Client,   // the window's own area
    Title,    // the title bar outside the buttons: dragging it moves the window
    Close,
    Maximise,
    Minimise,
    Edge,     // the border: dragging it resizes a resizable window
};

// Where the buttons stand: those at the left edge, from the left, and
// those at the right edge, from the left too (so the last is the
// rightmost), as the desktop's button layout writes them.
struct Arrangement {
    std::vector<Part> left;
    std::vector<Part> right;
    friend bool operator==(const Arrangement&, const Arrangement&) = default;
};

// The desktop's button layout, in GNOME's form ("appmenu:close",
// "close,minimize:", ":minimize,maximize,close"): the names before the
// colon at the left, those after it at the right. Names other than close,
// minimize and maximize (appmenu, icon, spacer) stand for nothing Skyloom
// draws; a name given twice stands at its first place. Only the buttons
// the window has are placed.
Arrangement Arrange(QStringView layout, const Buttons& buttons);

// The layout where the desktop tells none: GNOME's own default on GNOME,
// elsewhere minimise, maximise and close at the right. current_desktop is
// XDG_CURRENT_DESKTOP, a colon-separated list of names.
QStringView Default_Button_Layout(QStringView current_desktop);

// The property of the application object that holds the desktop's button
// layout, as the program read it; the title bars follow it as it changes.
inline constexpr char Button_Layout_Property[] = "skyloom_title_bar_button_layout";

// The property of the application object that holds the desktop's
// interface font, GNOME's font-name (a Pango description such as
// "Cantarell 11"), as the program read it; the titles are written in it.
inline constexpr char Title_Font_Property[] = "skyloom_title_bar_font";

// GNOME's own interface font, where the desktop tells none.
inline constexpr char16_t Default_Title_Font[] = u"Cantarell 11";

// The font of the title for a Pango font description ("FAMILY[,FAMILY...]
// [STYLE...] [SIZE[px]]"): its first family at its size (points, or
// pixels with "px"; 11 points where it gives none), always bold, as GNOME
// writes titles. Style words (Bold, Italic, Condensed...) are dropped.
QFont Title_Font(QStringView description);

// The square of one button in a frame frame_width pixels wide; empty when
// the arrangement has no such button.
QRect Button_Rect(Part button, const Arrangement& arrangement, int frame_width);

// The room for the title: the title bar between the buttons at the left
// and those at the right.
QRect Title_Room(const Arrangement& arrangement, int frame_width);

// Where a title text_width pixels wide is written: centred on the whole
// title bar as GNOME does, moved aside only as far as the buttons make it,
// and no wider than the room.
QRect Title_Rect(int text_width, const Arrangement& arrangement, int frame_width);

struct Hit {
    Part part = Part::Client;
    Qt::Edges edges; // the edges a drag on Part::Edge moves
    friend bool operator==(const Hit&, const Hit&) = default;
};

// The part of a frame of frame_size (client area plus Frame_Margins) at
// point, in the frame's coordinates. The border is an edge to drag only on
// a resizable window; on any other it is title bar above and nothing
// (Part::Client) elsewhere.
Hit Part_At(QPointF point, QSize frame_size, const Arrangement& arrangement, bool resizable);

// The title bar's colours: neutral shades of the palette's window colour,
// the active bar set off from the window (darker in a light palette,
// lighter in a dark one), the inactive one the window's own with a fainter
// title. The border and the line below the bar are shades towards the
// palette's shadow, darker than the bar in either scheme, fainter on an
// inactive window.
struct Colours {
    QColor bar;
    QColor ink;   // the title and the button glyphs
    QColor line;  // the border, and the line below the bar
};
Colours Colours_For(const QPalette& palette, bool active);

} // namespace skyloom::title_bar
