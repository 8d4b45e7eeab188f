// Opens the help file at a context number by starting the skyloom-help
// viewer of Skyloom's own installation: under libexec where the program
// runs from its installed place, beside the program otherwise. Windows
// too: its WinHelp viewer is gone from Windows 10 and 11, and Skyloom.hlp
// is HTML, not WinHelp.
#include "ui/help_launcher.h"
#include "ui/viewer_help_launcher.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <utility>

namespace skyloom {

Viewer_Help_Launcher::Viewer_Help_Launcher(QString viewer_path)
    : viewer_path_(std::move(viewer_path))
{
}

void Viewer_Help_Launcher::Show_Help(int context)
{
    // Like a platform help viewer, the stand-in is on its own once started:
    // whether it found its file is for it to say, in its own window.
    QProcess::startDetached(viewer_path_,
                            {QString::fromLatin1(Help_File_Name), QString::number(context)});
}

QString Help_Viewer_Path(const Own_Folders& own)
{
    return QDir(own.Viewer_Dir).filePath(QStringLiteral(SKYLOOM_VIEWER_FILE_NAME));
}

QString Default_Help_Viewer_Path()
{
    return Help_Viewer_Path(Running_Program_Own_Folders(Skyloom_Program::Skyloom));
}

std::unique_ptr<Help_Launcher> Make_Platform_Help_Launcher()
{
    return std::make_unique<Viewer_Help_Launcher>(Default_Help_Viewer_Path());
}

} // namespace skyloom
