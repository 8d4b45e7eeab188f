// Choosing Skyloom's own title bar on Wayland.
#include "ui/platform/title_bar.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace skyloom {

void Use_Own_Title_Bar(Skyloom_Program program)
{
#ifdef SKYLOOM_OWN_TITLE_BAR
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
    const Own_Folders own = Running_Program_Own_Folders(program);
    // Qt looks for decorations in the wayland-decoration-client subfolder
    // of each library path when it decorates the first window, and takes
    // the one QT_WAYLAND_DECORATION names. The folder is the installation's
    // own; Qt searches it first. One that somebody else could have put a
    // plugin in is left alone, and Qt draws its own title bar.
    if (Not_Own_Fault(own, own.Plugin_Dir, QStringLiteral("wayland-decoration-client"))) return;
    QCoreApplication::addLibraryPath(own.Plugin_Dir);
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION")) qputenv("QT_WAYLAND_DECORATION", "skyloom");
#else
    // Built without the plugin: Qt's own title bar, rather than Qt's
    // warning that the one asked for is missing.
    static_cast<void>(program);
#endif
}

} // namespace skyloom
