// Bringing a window forward on Windows: the process the user works in may
// take the foreground, and hands that right on to the viewer it starts
// (AllowSetForegroundWindow); there is no token.
#include <QWidget>

#include "ui/platform/window_activation.h"

namespace skyloom {

QString Activation_Token_From_Input_In(QWindow*) { return {}; }

QString Activation_Token_Variable() { return {}; }

void Activate_With_Token(QWidget& window, const QString&)
{
    window.activateWindow();
}

} // namespace skyloom
