// Bringing a window forward on the strength of the user's own click or key.
// A window system lets a program take the focus only when the user asked
// for it; the program proves that with a token made from the input event
// that asked, and hands it to the window that must come forward, in this
// process or in one it starts or talks to (the help viewer).
#pragma once

#include <QString>

class QWidget;
class QWindow;

namespace skyloom {

// A token made from the last click or key that `source` received: on
// Wayland an xdg_activation_v1 token, on X11 a startup id that carries the
// event's time. Empty where the window system has none, or before any input.
QString Activation_Token_From_Input_In(QWindow* source);

// The environment variable a program started with a token reads it from:
// XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11. Empty
// elsewhere.
QString Activation_Token_Variable();

// Asks the window system to give `window` the focus with `token`; raising
// it is the caller's. A window that is not mapped yet is activated once it is. With no
// token, Qt's own request for the focus is all there is.
void Activate_With_Token(QWidget& window, const QString& token);

} // namespace skyloom
