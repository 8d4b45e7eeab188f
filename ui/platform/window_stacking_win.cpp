// Bringing a window to the front on Windows: Qt raises it and asks for the
// foreground, which Windows grants the process the user works in.
#include <QWidget>

#include "ui/platform/window_activation.h"
#include "ui/platform/window_stacking.h"
#include "ui/platform/window_stacking_p.h"

namespace skyloom {

void Bring_To_Front(QWidget&, QWidget& front)
{
    front.raise();
    front.activateWindow();
}

void Give_Focus_Back(QWidget& window, const QString& token) { Activate_With_Token(window, token); }

} // namespace skyloom
