// The single viewer on Unix: a socket in the login session's runtime folder.
#include "help/single_viewer.h"
#include "help/single_viewer_p.h"

#include <QStandardPaths>

namespace skyloom {

QString Viewer_Runtime_Dir() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

QString Server_Name_In(const QDir& dir, const QString& name) { return dir.filePath(name); }

// A viewer raises its own window when asked; nothing needs allowing.
void Let_Running_Viewer_Take_Foreground() {}

} // namespace skyloom
