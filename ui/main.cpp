// The program's entry: checks for a display, creates the main window and
// runs the event loop until the main window closes.
#include <QApplication>
#include <cstdio>

#include "ui/help_launcher.h"
#include "ui/main_window.h"
#ifdef SKYLOOM_HAVE_ICON
#include "ui/icons/icon.h"
#endif

namespace {

// Without a display Qt would abort with a message about platform plugins;
// say what is missing instead.
bool Display_Available()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!Display_Available()) {
        std::fputs("Skyloom needs a graphical display, and none was found (DISPLAY is not set).\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skyloom"));
#ifdef SKYLOOM_HAVE_ICON
    QApplication::setWindowIcon(skyloom::Skyloom_Icon());
#endif
    const std::unique_ptr<skyloom::Help_Launcher> help = skyloom::Make_Platform_Help_Launcher();
    skyloom::Form1 window(*help);
    window.show();
    return QApplication::exec();
}
