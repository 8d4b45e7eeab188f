// Selection on every way an option becomes on, and on a repeated click.
#include "ui/option_group.h"

#include <utility>

namespace skyloom {

Option_Group::Option_Group(QObject* parent, std::function<void(int row)> select)
    : QButtonGroup(parent), select_(std::move(select))
{
    setExclusive(true);
    // Every click, whether by mouse, key or QAbstractButton::click(), starts
    // with a press; a toggle without a press (QAbstractButton::toggle) ends
    // in no click.
    connect(this, &QButtonGroup::idPressed, this, [this](int) { turned_on_since_press_ = false; });
    connect(this, &QButtonGroup::idToggled, this, [this](int row, bool on) {
        if (!on) return;
        turned_on_since_press_ = true;
        select_(row);
    });
    connect(this, &QButtonGroup::idClicked, this, [this](int row) {
        if (std::exchange(turned_on_since_press_, false)) return;
        select_(row);
    });
}

} // namespace skyloom
