// Layout as data: a window's controls are rows of a table (name, kind,
// caption, place in twips, style, accessible text), and one factory turns a
// row into a named, placed, connected Qt widget and keeps it in the window
// member the row names.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <span>
#include <string_view>
#include <variant>

#include "ui/fonts.h"
#include "ui/twips.h"

namespace skyloom {

enum class Control_Kind { Frame, Option, Push_Button, Label, Line, Text_Box };

enum Control_Style : unsigned {
    Plain = 0,
    Bold = 1u << 0,
    Right_Aligned = 1u << 1,
    Centred = 1u << 2,
};

struct Control_Look {
    std::string_view name;  // the control's objectName
    Control_Kind kind;
    // Empty for the labels the model fills and for lines; a text box's
    // first text, which it is created with.
    std::string_view caption;
    // From the top-left corner of the window, or of the frame the control
    // stands in. A line runs from (left, top) to (left + width, top + height).
    Twips_Rect place;
    unsigned style = Plain;
};

// What a screen reader says of a control beyond what Qt reads by itself.
struct Accessible_Text {
    std::string_view name = {};  // empty: the caption or text
    // A read-out's or a box's row and column captions (the objectNames of
    // sibling labels, either may be empty): a screen reader says them before
    // what the control shows (Set_Accessible_Captions).
    std::string_view row_caption = {};
    std::string_view column_caption = {};
};

// Creates the control as a child of parent, with its name, place, font,
// alignment and accessible text. Plain controls take the window's font.
QWidget* Create_Control(const Control_Look& look, QWidget& parent, const Window_Fonts& fonts,
                        const Accessible_Text& accessible = {});

// The window member a row's control is kept in, typed as the widget its
// kind makes; none for the controls the window never touches again.
template <typename Window>
using Control_Member = std::variant<std::monostate, QGroupBox* Window::*, QPushButton* Window::*,
                                    QLabel* Window::*, QLineEdit* Window::*>;

// A row of a window's table: the look, the member it fills, the frame it
// stands in (none: the window), what a screen reader adds, the row of the
// model's table an option stands for, and what a push button runs.
template <typename Window>
struct Layout_Row {
    Control_Look look;
    Control_Member<Window> into = {};
    QGroupBox* Window::*frame = nullptr;
    Accessible_Text accessible = {};
    int table_row = -1;
    void (Window::*on_click)() = nullptr;
};

template <typename Widget, typename Window>
constexpr bool Holds(const Control_Member<Window>& member)
{
    return std::holds_alternative<Widget* Window::*>(member);
}

// A row keeps its control in no member, or in one of the widget type its
// kind makes.
template <typename Window>
constexpr bool Member_Fits_Kind(const Layout_Row<Window>& row)
{
    if (std::holds_alternative<std::monostate>(row.into)) return true;
    switch (row.look.kind) {
    case Control_Kind::Frame: return Holds<QGroupBox>(row.into);
    case Control_Kind::Push_Button: return Holds<QPushButton>(row.into);
    case Control_Kind::Label: return Holds<QLabel>(row.into);
    case Control_Kind::Text_Box: return Holds<QLineEdit>(row.into);
    case Control_Kind::Option:
    case Control_Kind::Line: break;
    }
    return false;
}

// Whether a table can be built as it stands: each member has the widget
// type of its row's kind and is filled by one row only, a frame is made
// before the controls inside it, and only push buttons run anything. The
// windows check their tables at compile time.
template <typename Window>
constexpr bool Well_Formed(std::span<const Layout_Row<Window>> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Layout_Row<Window>& row = rows[i];
        if (!Member_Fits_Kind(row)) return false;
        // The kind first: in a sanitizer build g++ cannot compare a
        // member function pointer at compile time, so a button's own click
        // is never looked at (one on another kind still stops the build).
        if (row.look.kind != Control_Kind::Push_Button && row.on_click) return false;
        bool frame_made = !row.frame;
        for (const Layout_Row<Window>& earlier : rows.first(i)) {
            if (!std::holds_alternative<std::monostate>(row.into) && earlier.into == row.into) return false;
            if (row.frame && earlier.into == Control_Member<Window>(row.frame)) frame_made = true;
        }
        if (!frame_made) return false;
    }
    return true;
}

template <typename Window, typename Widget>
void Keep(Window& window, Widget* Window::*member, QWidget* control)
{
    window.*member = qobject_cast<Widget*>(control);
}

template <typename Window>
void Keep(Window&, std::monostate, QWidget*)
{
}

// Makes the row's control inside its frame or the window, keeps it in its
// member and connects its click.
template <typename Window>
QWidget* Make_Control(const Layout_Row<Window>& row, Window& window, const Window_Fonts& fonts)
{
    QWidget& parent = row.frame ? *(window.*row.frame) : static_cast<QWidget&>(window);
    QWidget* control = Create_Control(row.look, parent, fonts, row.accessible);
    std::visit([&window, control](auto member) { Keep(window, member, control); }, row.into);
    if (row.on_click) {
        QObject::connect(qobject_cast<QAbstractButton*>(control), &QAbstractButton::clicked, &window,
                         row.on_click);
    }
    return control;
}

inline QString Qt_Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace skyloom
