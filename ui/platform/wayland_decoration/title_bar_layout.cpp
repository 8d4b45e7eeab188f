// Which buttons a window's title bar has, and where the frame's parts are.
#include "ui/platform/wayland_decoration/title_bar_layout.h"

#include <algorithm>
#include <array>

namespace skyloom::title_bar {

namespace {

// Button_Rect and Title_Rect both walk left from the right margin in steps of size plus spacing,
// 23 pixels a button, so the two must keep the same arithmetic.
constexpr int Button_Size = 18;
constexpr int Button_Spacing = 5;
constexpr int Buttons_Right_Margin = 8;
constexpr int Title_Left_Margin = 8;
// The band along the top of the title bar that resizes: as thick as the border.
constexpr int Top_Edge = Frame_Margins.left();

} // namespace

Buttons Buttons_For(Qt::WindowFlags flags, QSize minimum_size, QSize maximum_size)
{
    Qt::WindowFlags hints = flags;
    if (!flags.testFlag(Qt::CustomizeWindowHint)) {
        // Window types share bits (Qt::Dialog contains Qt::Window), so the whole masked type is
        // compared rather than single flags tested.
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

// A difference in either dimension is enough: 400x300 to 400x600 counts as resizable.
bool Resizable(QSize minimum_size, QSize maximum_size) { return minimum_size != maximum_size; }

QRect Button_Rect(Part button, const Buttons& buttons, int frame_width)
{
    const std::array<std::pair<Part, bool>, 3> from_right{{
        {Part::Close, buttons.close},
        {Part::Maximise, buttons.maximise},
        {Part::Minimise, buttons.minimise},
    }};
    int right = frame_width - Buttons_Right_Margin;
    for (const auto& [part, present] : from_right) {
        // An absent button takes no slot, so the next one moves right into its place.
        if (!present) continue;
        // With all three in a 200-pixel frame, close starts at x 174, maximise at 151 and minimise
        // at 128, each at y 6.
        if (part == button)
            return {right - Button_Size, (Frame_Margins.top() - Button_Size) / 2, Button_Size, Button_Size};
        right -= Button_Size + Button_Spacing;
    }
    return {};
}

QRect Title_Rect(const Buttons& buttons, int frame_width)
{
    int right = frame_width - Buttons_Right_Margin;
    for (const bool present : {buttons.close, buttons.maximise, buttons.minimise})
        if (present) right -= Button_Size + Button_Spacing;
    const int left = Frame_Margins.left() + Title_Left_Margin;
    // With the same 200 pixels, right ends at 123 and left is 11, giving a width of 107; the clamp
    // keeps a narrow frame from yielding a negative width.
    return {left, 0, std::max(0, right - Button_Spacing - left), Frame_Margins.top()};
}

Hit Part_At(QPointF point, QSize frame_size, const Buttons& buttons, bool resizable)
{
    const QRect frame(QPoint(0, 0), frame_size);
    if (!QRectF(frame).contains(point)) return {};
    if (resizable) {
        Qt::Edges edges;
        // The tests are independent, so a corner collects two edges: (1, 1) gives left and top.
        if (point.x() < Frame_Margins.left()) edges |= Qt::LeftEdge;
        if (point.x() >= frame.width() - Frame_Margins.right()) edges |= Qt::RightEdge;
        if (point.y() < Top_Edge) edges |= Qt::TopEdge;
        if (point.y() >= frame.height() - Frame_Margins.bottom()) edges |= Qt::BottomEdge;
        // Edges are decided before buttons, so the border wins where a narrow frame makes them
        // overlap.
        if (edges) return {Part::Edge, edges};
    }
    if (point.y() >= Frame_Margins.top()) return {};
    // An absent button's empty rectangle contains no point, so it can't be hit.
    for (const Part button : {Part::Close, Part::Maximise, Part::Minimise})
        if (QRectF(Button_Rect(button, buttons, frame.width())).contains(point)) return {button, {}};
    return {Part::Title, {}};
}

} // namespace skyloom::title_bar
