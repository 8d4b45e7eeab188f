// Bringing a window to the front on Linux, where the program meets either
// window system at run time: Wayland's compositor, or an X server with or
// without a window manager.
#include <QGuiApplication>
#include <QWidget>

#include "ui/platform/window_stacking_p.h"

namespace skyloom {

void Bring_To_Front(QWidget& front)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland")) {
        Remap_To_Front(front);
        return;
    }
    front.raise();
    front.activateWindow();
    if (platform == QLatin1String("xcb")) Focus_Without_Window_Manager(front);
}

} // namespace skyloom
