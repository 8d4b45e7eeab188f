// Opens the help file at a context number: through WinHelpA on Windows,
// elsewhere by starting the skyloom-help viewer, installed under libexec or
// sitting beside the program.
#include "ui/help_launcher.h"
#include "ui/viewer_help_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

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

QString Help_Viewer_Path(const QString& program_dir)
{
#ifdef _WIN32
    const QString name = QStringLiteral("skyloom-help.exe");
#else
    const QString name = QStringLiteral("skyloom-help");
#endif
    // Installed, the viewer is in its own folder under libexec; in the
    // build tree, and where everything shares one program folder, beside
    // the program.
    const QString installed = QDir::cleanPath(
        QDir(program_dir).filePath(QStringLiteral(SKYLOOM_VIEWER_DIR_FROM_BIN "/") + name));
    if (QFileInfo(installed).isExecutable()) return installed;
    return QDir(program_dir).filePath(name);
}

QString Default_Help_Viewer_Path() { return Help_Viewer_Path(QCoreApplication::applicationDirPath()); }

#ifdef _WIN32
namespace {

class Win_Help_Launcher final : public Help_Launcher {
public:
    void Show_Help(int context) override
    {
        // No owner window, so the viewer belongs to neither of ours.
        WinHelpA(nullptr, Help_File_Name, HELP_CONTEXT, static_cast<ULONG_PTR>(context));
    }
};

} // namespace
#endif

std::unique_ptr<Help_Launcher> Make_Platform_Help_Launcher()
{
#ifdef _WIN32
    return std::make_unique<Win_Help_Launcher>();
#else
    return std::make_unique<Viewer_Help_Launcher>(Default_Help_Viewer_Path());
#endif
}

} // namespace skyloom
