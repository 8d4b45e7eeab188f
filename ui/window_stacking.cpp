// Bringing the Edit Values window back to the front.
#include "ui/window_stacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace skyloom {

void Keep_In_Front_While_Disabled(QWidget& owner, QWidget& front)
{
    // The focus window changes with every activation the platform reports,
    // whoever asked for it; the disabled main window's widgets would not
    // see it, since a disabled window handles no input. The connection ends
    // with `front`, its context object.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &front,
                     [&owner, &front](QWindow* focused) {
                         if (!focused || focused != owner.windowHandle()) return;
                         if (owner.isEnabled() || !front.isVisible()) return;
                         front.raise();
                         front.activateWindow();
                     });
}

} // namespace skyloom
