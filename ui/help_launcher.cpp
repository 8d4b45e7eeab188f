// Opens the help file at a context number by starting the skyloom-help
// viewer of Skyloom's own installation: under libexec where the program
// runs from its installed place, beside the program otherwise. Windows
// too: its WinHelp viewer is gone from Windows 10 and 11, and Skyloom.hlp
// is HTML, not WinHelp.
#include "ui/help_launcher.h"
#include "ui/platform/window_activation.h"
#include "ui/viewer_help_launcher.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <utility>

namespace skyloom {

Viewer_Help_Launcher::Viewer_Help_Launcher(QString viewer_path, std::optional<Own_Folders> own)
    : viewer_path_(std::move(viewer_path)), own_(std::move(own))
{
}

QString Viewer_Help_Launcher::Refusal() const { return own_ ? Help_Viewer_Refusal(*own_) : QString(); }

void Viewer_Help_Launcher::Show_Help(int context)
{
    // Asked at each click: the folders may have changed since the start.
    if (const QString refusal = Refusal(); !refusal.isEmpty()) {
        qWarning("%s", qUtf8Printable(refusal));
        // Like the viewer's own window, the message stands beside the
        // window that asked, which goes on as before, and does not keep
        // the program running once the main window has closed.
        auto* message = new QMessageBox(
            QMessageBox::Information, QCoreApplication::translate("Viewer_Help_Launcher", "Skyloom Help"),
            refusal, QMessageBox::Ok, QApplication::activeWindow());
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->setAttribute(Qt::WA_QuitOnClose, false);
        message->setWindowModality(Qt::NonModal);
        message->show();
        return;
    }
    // Like a platform help viewer, the stand-in is on its own once started:
    // whether it found its file is for it to say, in its own window.
    QProcess viewer;
    viewer.setProgram(viewer_path_);
    viewer.setArguments({QString::fromLatin1(Help_File_Name), QString::number(context)});
    // The viewer may come forward because the user clicked Help: the token
    // made from that click goes with it, and on to a viewer already running.
    // A token this program was started with is not the viewer's.
    const QString variable = Activation_Token_Variable();
    if (!variable.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        const QString token = Activation_Token_From_Input_In(QGuiApplication::focusWindow());
        if (!token.isEmpty()) environment.insert(variable, token);
        viewer.setProcessEnvironment(environment);
    }
    viewer.startDetached();
}

QString Help_Viewer_Path(const Own_Folders& own)
{
    return QDir(own.Viewer_Dir).filePath(QStringLiteral(SKYLOOM_VIEWER_FILE_NAME));
}

QString Help_Viewer_Refusal(const Own_Folders& own)
{
    if (const std::optional<Not_Own> fault =
            Not_Own_Fault(own, own.Viewer_Dir, QStringLiteral(SKYLOOM_VIEWER_FILE_NAME)))
        return QCoreApplication::translate("Viewer_Help_Launcher",
                                           "There is no help: Skyloom runs no help viewer from %1. %2")
            .arg(QDir::toNativeSeparators(own.Viewer_Dir), Describe(*fault));
    // The viewer would leave such a help folder out and find no file; the
    // reason is told here, where it is known.
    if (const std::optional<Not_Own> fault =
            Not_Own_Fault(own, own.Help_Dir, QString::fromLatin1(Help_File_Name)))
        return QCoreApplication::translate("Viewer_Help_Launcher",
                                           "There is no help: Skyloom shows no help file from %1. %2")
            .arg(QDir::toNativeSeparators(own.Help_Dir), Describe(*fault));
    return {};
}

QString Default_Help_Viewer_Path()
{
    return Help_Viewer_Path(Running_Program_Own_Folders(Skyloom_Program::Skyloom));
}

std::unique_ptr<Help_Launcher> Make_Help_Launcher_For(const Own_Folders& own)
{
    return std::make_unique<Viewer_Help_Launcher>(Help_Viewer_Path(own), own);
}

std::unique_ptr<Help_Launcher> Make_Platform_Help_Launcher()
{
    return Make_Help_Launcher_For(Running_Program_Own_Folders(Skyloom_Program::Skyloom));
}

} // namespace skyloom
