// Bringing the Edit Values window back to the front.
#include "ui/platform/window_stacking.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#ifdef SKYLOOM_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace skyloom {

namespace {

#ifdef SKYLOOM_HAVE_XCB
// Whether a window manager that follows the desktop conventions runs: it
// names its own window on the root window.
bool Has_Window_Manager(xcb_connection_t* connection, xcb_window_t root)
{
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom) return false;
    const xcb_atom_t check = atom->atom;
    free(atom);
    if (check == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool found = property && xcb_get_property_value_length(property) > 0;
    free(property);
    return found;
}

// Without a window manager Qt sets the input focus itself, stamped with the
// time of the last event it saw; the X server ignores that whenever the
// focus has been moved since, as by the program that just focused the main
// window. Setting it for the current time always counts.
void Focus_Without_Window_Manager(QWidget& front)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !front.windowHandle()) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen || Has_Window_Manager(connection, screen->root)) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(front.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}
#endif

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
        front.activateWindow();
        return;
    }
    front.raise();
    front.activateWindow();
#ifdef SKYLOOM_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) Focus_Without_Window_Manager(front);
#endif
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
        [&owner, &front] {
            // Looked at when the call runs: the focus may have moved on
            // since, to Edit Values itself among others.
            const QWindow* focused = QGuiApplication::focusWindow();
            if (!focused || focused != owner.windowHandle()) return;
            if (owner.isEnabled() || !front.isVisible()) return;
            Bring_To_Front(front);
        },
        Qt::QueuedConnection);
}

} // namespace skyloom
