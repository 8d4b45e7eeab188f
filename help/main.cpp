// skyloom-help: shows one topic of a help file in a window of its own.
// Usage: skyloom-help FILE CONTEXT. It stands in for the platform help viewer
// where there is none, so it looks for FILE itself: in the current directory,
// beside this program, then in the installed data folder.
#include <QApplication>
#include <QDir>
#include <QStringList>

#include "help/help_file.h"
#include "help/help_window.h"
#include "ui/icons/icon.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skyloom-help"));
    QApplication::setWindowIcon(skyloom::Skyloom_Icon());

    const QStringList arguments = QApplication::arguments();
    const skyloom::Help_Page page =
        arguments.size() == 3
            ? skyloom::Load_Help_Page(arguments[1], arguments[2],
                                      skyloom::Help_Search_Dirs(QDir::currentPath(),
                                                                QApplication::applicationDirPath()))
            : skyloom::Usage_Page();

    skyloom::Help_Viewer_Window window(page);
    window.show();
    return QApplication::exec();
}
