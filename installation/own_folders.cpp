// The running program's own folders.
#include "installation/own_folders.h"

#include <QCoreApplication>

namespace skyloom {

Own_Folders Running_Program_Own_Folders(Skyloom_Program program)
{
    return Own_Folders_For(program, QCoreApplication::applicationDirPath(), Recorded_Install_Prefix());
}

} // namespace skyloom
