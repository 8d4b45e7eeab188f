/*
 * Measures live widgets to tell which rectangles must not overlap and which labels belong to a
 * box. Clear_Area and Covered work in the parent's coordinates, so two controls compare correctly
 * only under one parent, as within one list from Sibling_Groups. Column_Heading and Row_Caption
 * choose among Sibling_Labels by exact pixel position.
 */
#include "tests/support/layout_geometry.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>

namespace skyloom::testing {
namespace {

QList<const QLabel*> Sibling_Labels(const QWidget& control)
{
    // Stays empty for a control without a parent, so both label searches then return null.
    QList<const QLabel*> labels;
    if (const QWidget* parent = control.parentWidget()) {
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) labels << label;
    }
    return labels;
}

} // namespace

QRect Clear_Area(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // This rectangle is in the label's own coordinates until pos() moves it into the parent's.
        const QRect drawn = QFontMetrics(label->font(), label)
                                .boundingRect(label->contentsRect(), int(label->alignment()), label->text());
        return drawn.translated(label->pos());
    }
    return control.geometry();
}

QRect Covered(const QWidget& one, const QWidget& other)
{
    const bool stacked_boxes = qobject_cast<const QLineEdit*>(&one) && qobject_cast<const QLineEdit*>(&other) &&
                               one.x() == other.x() && one.width() == other.width();
    if (!stacked_boxes) return Clear_Area(one).intersected(Clear_Area(other));
    const auto text_room = [](const QWidget& box) {
        const int border = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box);
        // With a 2-pixel border, a box 19 high at y 0 keeps rows 2 to 16 and one at y 16 keeps 18
        // to 32, so they do not meet.
        return box.geometry().adjusted(0, border, 0, -border);
    };
    return text_room(one).intersected(text_room(other));
}

QList<QList<QWidget*>> Sibling_Groups(const QWidget& window)
{
    QList<QList<QWidget*>> groups = {window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)};
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        groups << frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
    return groups;
}

const QLabel* Column_Heading(const QWidget& box)
{
    const QLabel* heading = nullptr;
    for (const QLabel* label : Sibling_Labels(box)) {
        const QRect place = label->geometry();
        if (place.left() != box.x() || place.right() < box.geometry().right() || place.top() >= box.y()) continue;
        // The lowest label above the box wins; on a tie the first found stays.
        if (!heading || place.top() > heading->y()) heading = label;
    }
    return heading;
}

const QLabel* Row_Caption(const QWidget& box)
{
    const QLabel* caption = nullptr;
    for (const QLabel* label : Sibling_Labels(box)) {
        if (label->y() != box.y() || label->x() >= box.x()) continue;
        if (!caption || label->x() > caption->x()) caption = label;
    }
    return caption;
}

} // namespace skyloom::testing
