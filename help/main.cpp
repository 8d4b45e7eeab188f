// skyloom-help: shows one topic of a help file in a window of its own.
// Usage: skyloom-help FILE CONTEXT. It stands in for the platform help viewer
// where there is none, so it looks for FILE itself, in Skyloom's own
// installation only: the installed data folder when this program runs from
// its installed place, its own folder otherwise. Like a
// platform help viewer it keeps one window per help file: started while a
// viewer of the same file runs, it hands that viewer the context and ends.
#include <QApplication>
#include <QStringList>

#include "help/help_file.h"
#include "help/help_window.h"
#include "help/single_viewer.h"
#include "icon/icon.h"
#include "installation/own_folders.h"
#include "ui/platform/appearance.h"
#include "ui/platform/title_bar.h"
#include "ui/platform/window_activation.h"

int main(int argc, char* argv[])
{
    // The token of the click that asked for help, which the launcher hands
    // on in the variable of the window system. Read before Qt starts: Qt's
    // X11 platform takes DESKTOP_STARTUP_ID for itself.
    QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty()) token = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    skyloom::Keep_Qt_Plugins_In_Own_Folders();
    QApplication app(argc, argv);
    // The class of the viewer's windows (X11's WM_CLASS), and the desktop
    // entry (the Wayland app id), are Skyloom's: help belongs to it.
    QApplication::setApplicationName(QStringLiteral("Skyloom"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skyloom.Skyloom"));
    QApplication::setWindowIcon(skyloom::Skyloom_Icon());
    skyloom::Use_Own_Title_Bar(skyloom::Skyloom_Program::Help_Viewer);
    skyloom::Follow_Desktop_Appearance();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        skyloom::Help_Viewer_Window window(skyloom::Usage_Page());
        window.Bring_To_Front();
        return QApplication::exec();
    }
    // This viewer's window, or the running viewer's, comes forward with it;
    // Qt uses neither variable again.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
    const QString& file_name = arguments[1];
    const QString& context = arguments[2];
    const QStringList dirs =
        skyloom::Help_Search_Dirs(skyloom::Running_Program_Own_Folders(skyloom::Skyloom_Program::Help_Viewer),
                                  file_name);

    skyloom::Help_Viewer_Window window(skyloom::Help_Page{});
    // Each request reads the file afresh, so it shows what the file says
    // now, or why it cannot be read.
    skyloom::Viewer_Server server([&](const QString& asked, const QString& asking_token) {
        window.Show(skyloom::Load_Help_Page(file_name, asked, dirs));
        window.Bring_To_Front();
        skyloom::Activate_With_Token(window, asking_token);
    });
    const skyloom::Viewer_Address address = skyloom::Viewer_Address_For(
        skyloom::Viewer_Key(file_name, dirs), skyloom::Viewer_Runtime_Dir());
    if (skyloom::Forward_Or_Serve(address, context, server, token) == skyloom::Viewer_Role::Forwarded) return 0;

    window.Show(skyloom::Load_Help_Page(file_name, context, dirs));
    window.Bring_To_Front();
    skyloom::Activate_With_Token(window, token);
    return QApplication::exec();
}
