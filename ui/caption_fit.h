// When a caption fits its control: the room the control leaves its text,
// by the style's own margins, and the text's unrounded width and its font's
// line height against that room. The face choice and the layout checks
// both decide by this.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QWidget>

#include "ui/controls.h"

namespace skyloom {

// Where the text goes in a control of this kind and size: a label's whole
// rectangle; inside a push button's bevel; beside an option's circle; along
// a frame's top border between its corners. Empty for kinds that show no
// caption.
QRect Caption_Room(Control_Kind kind, QSize pixels, const QFont& font, const QStyle& style);

// The same room as a built control gives its text, asked of the control
// itself and its style: a label's contents, a button's or option's contents
// element, a frame's width less its corners. Empty for other widgets.
QRect Caption_Room(const QWidget& control);

// The text's width and its font's height, both unrounded, are at most the
// room's.
inline bool Caption_Fits(const QFontMetricsF& metrics, const QString& text, QSize room)
{
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

} // namespace skyloom
