// The program's start on Linux: a display named by a variable, and
// fontconfig, through which Qt finds its fonts.
#include "ui/platform/program_start.h"

#include <QtGlobal>

#include <fontconfig/fontconfig.h>
#include <locale.h>

namespace skyloom {

bool Display_Available()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Fontconfig parses its whole configuration, dozens of XML files, the first
// time anything asks it for a font: in Skyloom that is the first frame
// built, and it takes several milliseconds of the start. It needs no
// display, so a thread does it while QApplication connects to one.
std::jthread Start_Loading_Font_Configuration()
{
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
}

} // namespace skyloom
