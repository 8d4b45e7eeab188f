// Layout as data: a window's controls are rows of a table (name, kind,
// caption, place in twips, style, accessible text), and one factory turns a
// row into a named, placed, connected Qt widget.
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QWidget>
#include <string_view>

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
    std::string_view frame = {};            // the frame it stands in; empty: the window
    std::string_view accessible_name = {};  // empty: what Qt reads by itself (the caption or text)
    // A read-out's row and column captions (the objectNames of sibling
    // labels, either may be empty): a screen reader says them before what
    // the read-out shows.
    std::string_view row_caption = {};
    std::string_view column_caption = {};
};

// Creates the control as a child of parent, with its name, place, font,
// alignment and accessible text. Plain controls take the window's font.
QWidget* Create_Control(const Control_Look& look, QWidget& parent, const Window_Fonts& fonts);

// A row of a window's table: the look, the row of the model's table an
// option stands for, and what a push button runs.
template <typename Window>
struct Layout_Row {
    Control_Look look;
    int table_row = -1;
    void (Window::*on_click)() = nullptr;
};

template <typename Window>
QWidget* Make_Control(const Layout_Row<Window>& item, QWidget& parent, Window& window,
                      const Window_Fonts& fonts)
{
    QWidget* control = Create_Control(item.look, parent, fonts);
    if (item.on_click) {
        QObject::connect(static_cast<QAbstractButton*>(control), &QAbstractButton::clicked, &window,
                         item.on_click);
    }
    return control;
}

inline QString Qt_Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace skyloom
