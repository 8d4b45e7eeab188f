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
    const QString plugin_dir = Running_Program_Own_Folders(program).Plugin_Dir;
    // Qt looks for decorations in the wayland-decoration-client subfolder
    // of each library path when it decorates the first window, and takes
    // the one QT_WAYLAND_DECORATION names. The folder is the installation's
    // own, which nobody else could have made; Qt searches it first.
    QCoreApplication::addLibraryPath(plugin_dir);
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION")) qputenv("QT_WAYLAND_DECORATION", "skyloom");
#else
    // Built without the plugin: Qt's own title bar, rather than Qt's
    // warning that the one asked for is missing.
    static_cast<void>(program);
#endif
}

} // namespace skyloom
