// Bringing a window to the front on Linux, where the program meets either
// window system at run time: Wayland's compositor, or an X server with or
// without a window manager.
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/platform/window_activation.h"
#include "ui/platform/window_stacking.h"
#include "ui/platform/window_stacking_p.h"

namespace skyloom {

namespace {

// How long a compositor has to give the focus asked for: one that honours
// the request does so within a few frames.
constexpr int Activation_Wait_Ms = 250;

// Whether `front` still needs bringing forward: the focus stays on the
// disabled main window. Once it has moved anywhere else, Edit Values or
// another program, the request was answered or the user has moved on.
bool Still_Behind(const QPointer<QWidget>& owner, const QWidget& front)
{
    return owner && !owner->isEnabled() && front.isVisible() &&
           QGuiApplication::focusWindow() == owner->windowHandle();
}

void Activate(QWidget& owner, QWidget& front)
{
    // The token comes from the click on the disabled main window, which the
    // window system has just focused.
    front.raise();
    Activate_With_Token(front, Activation_Token_From_Input_In(owner.windowHandle()));
}

} // namespace

void Bring_To_Front(QWidget& owner, QWidget& front)
{
    Activate(owner, front);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) Focus_Without_Window_Manager(front);
    if (platform != QLatin1String("wayland")) return;
    // Qt 6.4 workaround: a click on a window makes Qt ask to activate that window itself, and a compositor that grants the later request focuses the disabled main window again. Remove when: compositor_windows_test.sh mutter's log shows no activation of the main window after a click on its title bar.
    // So the activation is asked once more once Qt's own has gone by (mutter
    // refuses Qt's, made from the button's release).
    // A compositor may also answer with no more than an urgency hint
    // (sway's default): only when the focus has not come after both is the
    // window made again, which always brings it to the front with the focus.
    QTimer::singleShot(Activation_Wait_Ms, &front, [owner = QPointer<QWidget>(&owner), &front] {
        if (!Still_Behind(owner, front)) return;
        Activate(*owner, front);
        QTimer::singleShot(2 * Activation_Wait_Ms, &front, [owner, &front] {
            if (Still_Behind(owner, front)) Remap_To_Front(front);
        });
    });
}

void Give_Focus_Back(QWidget& window, const QString& token)
{
    // Asked while the window that goes still has the focus and the token's
    // click was in it. A compositor that grants nothing gives the focus, as
    // that window goes, to the window it stacks under it; a window made
    // again to take it would come back elsewhere, so none is.
    Activate_With_Token(window, token);
}

} // namespace skyloom
