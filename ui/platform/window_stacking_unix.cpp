// Bringing a window to the front on Linux, where the program meets either
// window system at run time: Wayland's compositor, or an X server with or
// without a window manager.
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/platform/window_activation.h"
#include "ui/platform/window_stacking_p.h"

namespace skyloom {

namespace {

// How long a compositor has to give the focus asked for: a compositor
// that honours the request does so within a few frames.
constexpr int Activation_Wait_Ms = 500;

} // namespace

void Bring_To_Front(QWidget& owner, QWidget& front)
{
    // The token comes from the click on the disabled main window, which the
    // window system has just focused.
    const QString token = Activation_Token_From_Input_In(owner.windowHandle());
    front.raise();
    Activate_With_Token(front, token);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) Focus_Without_Window_Manager(front);
    if (platform != QLatin1String("wayland")) return;
    // A compositor may answer an activation with no more than an urgency
    // hint (sway's default): only then is the window made again, which
    // always brings it to the front with the focus.
    QTimer::singleShot(Activation_Wait_Ms, &front, [owner = QPointer<QWidget>(&owner), &front] {
        if (!owner || owner->isEnabled() || !front.isVisible()) return;
        if (QGuiApplication::focusWindow() == front.windowHandle()) return;
        Remap_To_Front(front);
    });
}

} // namespace skyloom
