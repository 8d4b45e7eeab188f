// Where the controls of a window stand, as a user sees them: what of each
// control must stay clear of the others, and which captions a box stands
// under and beside. The layout and accessibility tests check their
// properties over every control with these, instead of copying the layout.
#pragma once

#include <QLabel>
#include <QList>
#include <QRect>
#include <QWidget>

namespace skyloom::testing {

// The part of a control that no other control may cover, in its parent's
// coordinates: a label's caption as drawn, and the whole of any other
// control.
QRect Clear_Area(const QWidget& control);

// Where two sibling controls cover what the other shows. Boxes stacked in
// one column, as the read-out's are (285 twips high on rows 240 apart), may
// overlap by their borders but not by the room they give their texts.
QRect Covered(const QWidget& one, const QWidget& other);

// The controls of a window that sit side by side: the children of the
// window and of each of its frames, by parent.
QList<QList<QWidget*>> Sibling_Groups(const QWidget& window);

// The label over a box's column: the nearest one above it whose left edge
// is the box's and that spans the box's width. Null when there is none.
const QLabel* Column_Heading(const QWidget& box);

// The label that captions a box's row: the nearest one to its left whose
// top is the box's. Null when there is none.
const QLabel* Row_Caption(const QWidget& box);

} // namespace skyloom::testing
