// Roles for screen readers where Qt's own guess is off: Qt reads a plain
// QWidget window as a client area and a line as a border.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace skyloom {

// From now on the widget reports this role to assistive technology.
void Set_Accessible_Role(QWidget& widget, QAccessible::Role role);

} // namespace skyloom
