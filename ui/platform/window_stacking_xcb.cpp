// Giving a window the input focus on an X server that runs no window manager.
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <QWidget>

#include <cstdlib>

#include <xcb/xcb.h>

#include "ui/platform/window_stacking_p.h"

namespace skyloom {

namespace {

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

} // namespace

void Focus_Without_Window_Manager(QWidget& front)
{
    // Qt 6.4 workaround: xcb sets the focus with a stale time stamp when no window manager runs. Remove when: openbox_session_test.sh passes without it.
    // Qt sets the input focus itself, stamped with the time of the last event
    // it saw; the X server ignores that whenever the focus has been moved
    // since, as by the program that just focused the main window. Setting it
    // for the current time always counts. A window manager that runs gives
    // the focus itself, so only its absence calls for this.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !front.windowHandle()) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen || Has_Window_Manager(connection, screen->root)) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(front.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace skyloom
