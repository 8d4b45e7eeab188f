// Bringing the Edit Values window back to the front while the main window is
// disabled; how a window is brought to the front is each window system's own.
#include "ui/platform/window_stacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "ui/platform/window_stacking_p.h"

namespace skyloom {

void Keep_In_Front_While_Disabled(QWidget& owner, QWidget& front)
{
    // The focus window changes with every activation the platform reports,
    // whoever asked for it; the disabled main window's widgets would not
    // see it, since a disabled window handles no input. The connection ends
    // with `front`, its context object, and is queued, so the window is
    // brought forward after the platform's own handling of the activation.
    QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, &front,
        [&owner, &front] {
            // Looked at when the call runs: the focus may have moved on
            // since, to Edit Values itself among others.
            const QWindow* focused = QGuiApplication::focusWindow();
            if (!focused || focused != owner.windowHandle()) return;
            if (owner.isEnabled() || !front.isVisible()) return;
            Bring_To_Front(owner, front);
        },
        Qt::QueuedConnection);
}

} // namespace skyloom
