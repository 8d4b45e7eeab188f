// Which buttons a window's title bar has, where the frame's parts are, and
// the bar's colours.
#include "ui/platform/wayland_decoration/title_bar_layout.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <algorithm>
#include <array>

namespace skyloom::title_bar {

namespace {

// GNOME's title buttons: 24 pixels, 6 apart and 6 in from the frame's edge.
constexpr int Button_Size = 24;
constexpr int Button_Spacing = 6;
constexpr int Buttons_Margin = 6;
// Clear space between the title and whatever bounds it on each side, the outermost button or the
// bare border.
constexpr int Title_Margin = 12;
// The band along the top of the title bar that resizes: as thick as the border.
constexpr int Top_Edge = Frame_Margins.left();

// False for Part::Client, which Arrange uses for names it does not know, so those are dropped by
// the same test as buttons the window lacks.
bool Has(const Buttons& buttons, Part part)
{
    switch (part) {
    case Part::Close: return buttons.close;
    case Part::Maximise: return buttons.maximise;
    case Part::Minimise: return buttons.minimise;
    default: return false;
    }
}

// The pixels the buttons take from the edge of the frame, margin included.
int Side_Extent(const std::vector<Part>& side)
{
    if (side.empty()) return Frame_Margins.left();
    // A row of n buttons has n - 1 gaps, so the last spacing comes off again: two buttons take 6 +
    // 2 * 30 - 6 = 60 pixels.
    return Buttons_Margin + static_cast<int>(side.size()) * (Button_Size + Button_Spacing) - Button_Spacing;
}

// Moves each channel from one colour towards the other: a share of 0 gives from, 1 gives to.
// Adding 0.5 before the cast rounds to the nearest value, which holds because a share between 0
// and 1 never goes below zero. The result is opaque whatever the alpha of the two.
QColor Blend(const QColor& from, const QColor& to, double share_of_to)
{
    const auto mix = [share_of_to](int a, int b) {
        return static_cast<int>(a + (b - a) * share_of_to + 0.5);
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

Buttons Buttons_For(Qt::WindowFlags flags, QSize minimum_size, QSize maximum_size)
{
    Qt::WindowFlags hints = flags;
    // Without CustomizeWindowHint the button hints in the flags are not consulted: the window's
    // type alone decides, close for dialogs and sheets, all three for the rest.
    if (!flags.testFlag(Qt::CustomizeWindowHint)) {
        // Window types are values sharing bits, Qt::Dialog including the bit of Qt::Window, so the
        // type is masked out and compared whole.
        const auto type = static_cast<Qt::WindowType>(flags.toInt() & Qt::WindowType_Mask);
        hints = type == Qt::Dialog || type == Qt::Sheet
                    ? Qt::WindowFlags(Qt::WindowCloseButtonHint)
                    : Qt::WindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    }
    return {
        .close = hints.testFlag(Qt::WindowCloseButtonHint),
        .maximise = hints.testFlag(Qt::WindowMaximizeButtonHint) && Resizable(minimum_size, maximum_size),
        .minimise = hints.testFlag(Qt::WindowMinimizeButtonHint),
    };
}

// Only a window fixed in both directions has equal sizes: 300x200 to 300x900 still counts as
// resizable, and so keeps its maximise button and resizing edges.
bool Resizable(QSize minimum_size, QSize maximum_size) { return minimum_size != maximum_size; }

Arrangement Arrange(QStringView layout, const Buttons& buttons)
{
    Arrangement arrangement;
    std::vector<Part> placed;
    // Names before the first colon go left, those after it right; without a colon all go left. For
    // a window with close and minimise, "appmenu:minimize,maximize,close" leaves the left empty
    // and puts minimise, then close, on the right.
    const qsizetype colon = layout.indexOf(u':');
    const std::array<std::pair<QStringView, std::vector<Part>*>, 2> sides{{
        {colon < 0 ? layout : layout.left(colon), &arrangement.left},
        {colon < 0 ? QStringView() : layout.mid(colon + 1), &arrangement.right},
    }};
    for (const auto& [names, side] : sides) {
        for (const QStringView name : names.split(u',')) {
            const QStringView trimmed = name.trimmed();
            Part part = Part::Client;
            if (trimmed == u"close") part = Part::Close;
            else if (trimmed == u"maximize") part = Part::Maximise;
            else if (trimmed == u"minimize") part = Part::Minimise;
            // A repeated name counts once, at its first place, the left side being read first.
            // Button_Rect finds a single place for each button, so a second entry would only
            // reserve room that nothing is drawn in.
            if (!Has(buttons, part) || std::ranges::find(placed, part) != placed.end()) continue;
            placed.push_back(part);
            side->push_back(part);
        }
    }
    return arrangement;
}

QStringView Default_Button_Layout(QStringView current_desktop)
{
    // The variable may list several desktops, as "ubuntu:GNOME" does, and one match is enough.
    for (const QStringView desktop : current_desktop.split(u':'))
        if (desktop.compare(u"GNOME", Qt::CaseInsensitive) == 0) return u"appmenu:close";
    return u":minimize,maximize,close";
}

// Reads the description from its end: an optional size, then style words, and what remains is the
// family. "Cantarell Light 12" gives Cantarell at 12 points, bold like every title.
QFont Title_Font(QStringView description)
{
    static constexpr std::array<QStringView, 28> Style_Words{
        u"normal", u"roman", u"oblique", u"italic", u"small-caps", u"thin", u"ultra-light", u"extra-light",
        u"light", u"semi-light", u"demi-light", u"book", u"regular", u"medium", u"semi-bold", u"demi-bold",
        u"bold", u"ultra-bold", u"extra-bold", u"heavy", u"black", u"ultra-black", u"ultra-condensed",
        u"extra-condensed", u"condensed", u"semi-condensed", u"semi-expanded", u"expanded"};
    QList<QStringView> words = description.trimmed().split(u' ', Qt::SkipEmptyParts);
    double points = 11;
    int pixels = 0;
    if (!words.isEmpty()) {
        QStringView size = words.constLast();
        const bool in_pixels = size.endsWith(u"px");
        if (in_pixels) size.chop(2);
        bool number = false;
        const double value = size.toDouble(&number);
        // A last word that is no positive number stays among the words, so "Noto Sans" keeps its
        // whole name and the 11 points.
        if (number && value > 0) {
            words.removeLast();
            if (in_pixels) pixels = static_cast<int>(value + 0.5);
            else points = value;
        }
    }
    // Stops at the first word that is no style. A comma protects a family ending in one: in "Arial
    // Black, 10" the word is "Black,", which matches nothing, and the cut at the comma below then
    // leaves "Arial Black".
    while (!words.isEmpty() && std::ranges::any_of(Style_Words, [&](QStringView style) {
               return words.constLast().compare(style, Qt::CaseInsensitive) == 0;
           }))
        words.removeLast();
    QStringList kept;
    for (const QStringView word : words) kept.append(word.toString());
    QString family = kept.join(u' ').section(u',', 0, 0).trimmed();
    if (family.isEmpty()) family = QStringLiteral("Sans");
    QFont font(family);
    // Also falls back to points when a size below half a pixel has rounded to 0.
    if (pixels > 0) font.setPixelSize(pixels);
    else font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QPainterPath Frame_Outline(QSize frame_size)
{
    // Through the middle of the edge pixels, so that a one-pixel pen
    // covers them whole.
    const QRectF edge = QRectF(QPointF(0, 0), QSizeF(frame_size)).adjusted(0.5, 0.5, -0.5, -0.5);
    const double diameter = 2.0 * Corner_Radius;
    QPainterPath outline;
    outline.moveTo(edge.bottomLeft());
    outline.lineTo(edge.left(), edge.top() + Corner_Radius);
    // Qt's angles grow anticlockwise, so -90 sweeps clockwise from the left side to the top, in
    // the direction the path runs. The bottom corners stay square.
    outline.arcTo(QRectF(edge.left(), edge.top(), diameter, diameter), 180, -90);
    outline.lineTo(edge.right() - Corner_Radius, edge.top());
    outline.arcTo(QRectF(edge.right() - diameter, edge.top(), diameter, diameter), 90, -90);
    outline.lineTo(edge.bottomRight());
    outline.closeSubpath();
    return outline;
}

QRect Button_Rect(Part button, const Arrangement& arrangement, int frame_width)
{
    const int top = (Frame_Margins.top() - Button_Size) / 2;
    const auto left_at = std::ranges::find(arrangement.left, button);
    if (left_at != arrangement.left.end()) {
        const int index = static_cast<int>(left_at - arrangement.left.begin());
        return {Buttons_Margin + index * (Button_Size + Button_Spacing), top, Button_Size, Button_Size};
    }
    const auto right_at = std::ranges::find(arrangement.right, button);
    if (right_at != arrangement.right.end()) {
        // The right side is laid out from the frame's right edge inwards, its last name outermost.
        // In a frame 400 wide with minimise, maximise and close, close starts at 370, maximise at
        // 340 and minimise at 310.
        const int from_right = static_cast<int>(arrangement.right.end() - right_at) - 1;
        const int right = frame_width - Buttons_Margin - from_right * (Button_Size + Button_Spacing);
        return {right - Button_Size, top, Button_Size, Button_Size};
    }
    // A button the window lacks gets an empty rectangle, which paint skips and Part_At can never
    // hit.
    return {};
}

QRect Title_Room(const Arrangement& arrangement, int frame_width)
{
    const int left = Side_Extent(arrangement.left) + Title_Margin;
    const int right = frame_width - Side_Extent(arrangement.right) - Title_Margin;
    return {left, 0, std::max(0, right - left), Frame_Margins.top()};
}

QRect Title_Rect(int text_width, const Arrangement& arrangement, int frame_width)
{
    const QRect room = Title_Room(arrangement, frame_width);
    const int width = std::min(text_width, room.width());
    const int centred = (frame_width - width) / 2;
    // The title is centred on the frame, not on its room, and shifts only as far as the buttons
    // force it. With close on the left, two buttons on the right and a frame of 400, the room runs
    // from 42 to 328: a text of 280 would start at 60 and is moved to 48. Width never exceeds the
    // room's, so the clamp's bounds stay in order.
    const int left = std::clamp(centred, room.left(), room.left() + room.width() - width);
    return {left, 0, width, Frame_Margins.top()};
}

Hit Part_At(QPointF point, QSize frame_size, const Arrangement& arrangement, bool resizable)
{
    const QRect frame(QPoint(0, 0), frame_size);
    if (!QRectF(frame).contains(point)) return {};
    // Edges are tested before buttons and title, so the border wins where they meet, and two edges
    // together make a corner. A fixed-size window skips this, and its top band then belongs to the
    // title.
    if (resizable) {
        Qt::Edges edges;
        if (point.x() < Frame_Margins.left()) edges |= Qt::LeftEdge;
        if (point.x() >= frame.width() - Frame_Margins.right()) edges |= Qt::RightEdge;
        // Top_Edge and not the top margin, which is the whole bar: otherwise no part of the bar
        // would be left for moving the window.
        if (point.y() < Top_Edge) edges |= Qt::TopEdge;
        if (point.y() >= frame.height() - Frame_Margins.bottom()) edges |= Qt::BottomEdge;
        if (edges) return {Part::Edge, edges};
    }
    if (point.y() >= Frame_Margins.top()) return {};
    for (const Part button : {Part::Close, Part::Maximise, Part::Minimise})
        if (QRectF(Button_Rect(button, arrangement, frame.width())).contains(point)) return {button, {}};
    return {Part::Title, {}};
}

Colours Colours_For(const QPalette& palette, bool active)
{
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    const QColor window = palette.color(group, QPalette::Window);
    const QColor text = palette.color(group, QPalette::WindowText);
    const QColor shadow = palette.color(group, QPalette::Shadow);
    // The bar shades towards the text: darker in a light palette, lighter
    // in a dark one. The lines shade towards the shadow, as GNOME's window
    // outlines are dark in both schemes.
    if (!active) return {window, Blend(window, text, 0.65), Blend(window, shadow, 0.16)};
    // With a window grey of 53 and white text the active bar becomes 53 + 202 * 0.08, rounded to
    // 69; an inactive bar keeps the plain window colour.
    return {Blend(window, text, 0.08), text, Blend(window, shadow, 0.25)};
}

} // namespace skyloom::title_bar
