// What each Linux window system's file gives window_activation_unix.cpp.
#pragma once

#include <QString>

class QWindow;

namespace skyloom {

// window_activation_wayland.cpp: xdg_activation_v1.
QString Wayland_Activation_Token(QWindow* source);
bool Wayland_Activate(QWindow& window, const QString& token);

// window_activation_xcb.cpp: _NET_ACTIVE_WINDOW, stamped with the time the
// token carries.
QString X11_Activation_Token();
void X11_Activate(QWindow& window, const QString& token);

} // namespace skyloom
