// The program's entry: checks for a display, creates the main window and
// runs the event loop until the main window closes.
#include <QApplication>
#include <cstdio>
#include <thread>

#include "icon/icon.h"
#include "installation/own_folders.h"
#include "ui/fonts.h"
#include "ui/help_launcher.h"
#include "ui/main_window.h"
#include "ui/open_at_start.h"
#include "ui/platform/program_start.h"
#include "ui/platform/appearance.h"
#include "ui/platform/title_bar.h"

int main(int argc, char* argv[])
{
    if (!skyloom::Display_Available()) {
        std::fputs("Skyloom needs a graphical display, and none was found (DISPLAY is not set).\n", stderr);
        return 1;
    }
    std::jthread font_configuration = skyloom::Start_Loading_Font_Configuration();
    skyloom::Keep_Qt_Plugins_In_Own_Folders();
    QApplication app(argc, argv);
    // Qt would read the configuration again if it asked before the thread
    // was done.
    if (font_configuration.joinable()) font_configuration.join();
    QApplication::setApplicationName(QStringLiteral("Skyloom"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skyloom.Skyloom"));
    // Every window draws in this font. As the application's font it is also
    // the one each new text box lays out its empty text in before it takes
    // its window's font, so no other face is loaded just for that.
    QApplication::setFont(skyloom::Make_Window_Fonts().plain);
    QApplication::setWindowIcon(skyloom::Skyloom_Icon());
    skyloom::Use_Own_Title_Bar(skyloom::Skyloom_Program::Skyloom);
    skyloom::Follow_Desktop_Appearance();
    const std::unique_ptr<skyloom::Help_Launcher> help = skyloom::Make_Platform_Help_Launcher();
    skyloom::Form1 window(*help);
    window.show();
    skyloom::Open_At_Start(window, QCoreApplication::arguments());
    return QApplication::exec();
}
