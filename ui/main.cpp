// The program's entry: checks for a display, creates the main window and
// runs the event loop until the main window closes.
#include <QApplication>
#include <cstdio>
#include <thread>
#ifdef SKYLOOM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <locale.h>
#endif

#include "ui/fonts.h"
#include "ui/help_launcher.h"
#include "ui/main_window.h"
#ifdef SKYLOOM_HAVE_ICON
#include "icon/icon.h"
#endif

namespace {

// Without a display Qt would abort with a message about platform plugins;
// say what is missing instead. Windows and macOS programs always have their
// desktop, and no variable names it.
bool Display_Available()
{
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// Fontconfig parses its whole configuration, dozens of XML files, the first
// time anything asks it for a font: in Skyloom that is the first frame
// built, and it takes several milliseconds of the start. It needs no
// display, so a thread does it while QApplication connects to one.
std::jthread Start_Loading_Font_Configuration()
{
#ifdef SKYLOOM_HAVE_FONTCONFIG
    return std::jthread([] {
        // QApplication sets the program's locale meanwhile, and the parser
        // reads numbers through the locale: this thread keeps one of its own.
        const locale_t numbers = newlocale(LC_ALL_MASK, "C", locale_t{});
        if (numbers) uselocale(numbers);
        FcInit();
        if (numbers) {
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(numbers);
        }
    });
#else
    return {};
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    if (!Display_Available()) {
        std::fputs("Skyloom needs a graphical display, and none was found (DISPLAY is not set).\n", stderr);
        return 1;
    }
    std::jthread font_configuration = Start_Loading_Font_Configuration();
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
#ifdef SKYLOOM_HAVE_ICON
    QApplication::setWindowIcon(skyloom::Skyloom_Icon());
#endif
    const std::unique_ptr<skyloom::Help_Launcher> help = skyloom::Make_Platform_Help_Launcher();
    skyloom::Form1 window(*help);
    window.show();
    return QApplication::exec();
}
