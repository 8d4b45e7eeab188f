// Bringing the Edit Values window back to the front.
#include "ui/window_stacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace skyloom {

namespace {

void Bring_To_Front(QWidget& front)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Wayland lets no program raise its window, and a compositor may
        // answer a request for the focus with no more than an urgency hint
        // (sway's default). A window mapped afresh is put on top and given
        // the focus, so the window is unmapped and mapped again; its widgets,
        // and so its texts and its focus, stay as they are.
        front.hide();
        front.show();
    } else {
        front.raise();
    }
    front.activateWindow();
}

} // namespace

void Keep_In_Front_While_Disabled(QWidget& owner, QWidget& front)
{
    // The focus window changes with every activation the platform reports,
    // whoever asked for it; the disabled main window's widgets would not
    // see it, since a disabled window handles no input. The connection ends
    // with `front`, its context object, and is queued, so the window is
    // brought forward after the platform's own handling of the activation.
    QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, &front,
        [&owner, &front](QWindow* focused) {
            if (!focused || focused != owner.windowHandle()) return;
            if (owner.isEnabled() || !front.isVisible()) return;
            Bring_To_Front(front);
        },
        Qt::QueuedConnection);
}

} // namespace skyloom
