// Tab and Backtab over a window's stops.
#include "ui/focus_ring.h"

#include <QAbstractButton>
#include <cstddef>

namespace skyloom {

// Keeps a window's stops in the order they were added and walks them as a circle. Move finds the
// focused stop through Index_Of, steps to a neighbour and lets Target pick the widget that takes
// the focus. Stops hold plain pointers and own nothing, so controls and groups must outlive their
// use here. Apply_Tab_Order covers only the stops added before it.
void Focus_Ring::Add(QWidget& control) { stops_.push_back({&control, nullptr}); }

void Focus_Ring::Add(QButtonGroup& group) { stops_.push_back({nullptr, &group}); }

QWidget* Focus_Ring::Target(const Stop& stop)
{
    if (stop.control) return stop.control;
    // With no option on, the first button stands in; an empty group gives null, which Move skips.
    if (QAbstractButton* on = stop.group->checkedButton()) return on;
    const QList<QAbstractButton*> buttons = stop.group->buttons();
    return buttons.isEmpty() ? nullptr : buttons.first();
}

int Focus_Ring::Index_Of(const QWidget* focused) const
{
    if (!focused) return -1;
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        const Stop& stop = stops_[i];
        if (stop.control == focused) return static_cast<int>(i);
        if (stop.group) {
            for (const QAbstractButton* button : stop.group->buttons()) {
                if (button == focused) return static_cast<int>(i);
            }
        }
    }
    return -1;
}

bool Focus_Ring::Move(const QWidget* focused, bool forward) const
{
    const int count = static_cast<int>(stops_.size());
    if (count == 0) return false;
    int index = Index_Of(focused);
    // Starts just outside the ring: with 5 stops, forward, 4 becomes (4 + 1) % 5 = 0.
    if (index < 0) index = forward ? count - 1 : 0;
    // The last step tries the starting stop again, so the search ends.
    for (int step = 0; step < count; ++step) {
        index = (index + (forward ? 1 : count - 1)) % count;
        QWidget* target = Target(stops_[static_cast<std::size_t>(index)]);
        if (target && target->isEnabled() && target->isVisibleTo(target->window())) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void Focus_Ring::Apply_Tab_Order() const
{
    QWidget* previous = nullptr;
    for (const Stop& stop : stops_) {
        QList<QWidget*> members;
        if (stop.control) {
            members.push_back(stop.control);
        } else {
            for (QAbstractButton* button : stop.group->buttons()) members.push_back(button);
        }
        for (QWidget* member : members) {
            if (previous) QWidget::setTabOrder(previous, member);
            previous = member;
        }
    }
}

} // namespace skyloom
