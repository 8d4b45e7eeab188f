// The single viewer on Windows: a named pipe, with the lock file in the
// user's temporary folder (Qt's runtime location there is the home folder
// itself).
#include "help/single_viewer.h"
#include "help/single_viewer_p.h"

#include <QStandardPaths>

#include <windows.h>

namespace skyloom {

QString Viewer_Runtime_Dir() { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); }

QString Server_Name_In(const QDir&, const QString& name) { return name; }

void Let_Running_Viewer_Take_Foreground()
{
    // Windows lets the viewer take the foreground only if the process the
    // user is working in allows it; that is this one, started by the click.
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace skyloom
