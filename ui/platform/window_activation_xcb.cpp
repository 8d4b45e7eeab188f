// _NET_ACTIVE_WINDOW, as the desktop conventions give it: a window manager
// gives a program the focus it asks for with the time of the user's own
// click (source 1, an application), and refuses a request stamped with a
// time older than the user's last action elsewhere.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

#include "ui/platform/window_activation_p.h"

namespace skyloom {

namespace {

// A startup id names its event's time after "_TIME", as launchers write it.
constexpr char Time_Mark[] = "_TIME";

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

} // namespace

QString X11_Activation_Token()
{
    // Qt keeps the time of the last user input it saw ("appusertime", a
    // resource of the screen).
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    const auto time = native && screen ? static_cast<quint32>(reinterpret_cast<quintptr>(
                                             native->nativeResourceForScreen("appusertime", screen)))
                                       : 0;
    if (time == 0) return {};
    return QStringLiteral("skyloom-%1%2%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QLatin1String(Time_Mark))
        .arg(time);
}

void X11_Activate(QWindow& window, const QString& token)
{
    const qsizetype mark = token.lastIndexOf(QLatin1String(Time_Mark));
    if (mark < 0) return;
    bool ok = false;
    const uint32_t time = token.mid(mark + qsizetype(sizeof Time_Mark) - 1).toUInt(&ok);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!ok || !x11) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (!screen || active == XCB_ATOM_NONE) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = active;
    event.data.data32[0] = 1; // source: an application
    event.data.data32[1] = time;
    // The requester's own active window, if it has one.
    const QWindow* focused = QGuiApplication::focusWindow();
    event.data.data32[2] = focused && focused != &window ? static_cast<uint32_t>(focused->winId()) : XCB_NONE;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

} // namespace skyloom
