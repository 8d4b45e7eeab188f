// Skyloom's own folders on Windows: the program's folder, which holds both
// programs and the help file, whether unzipped or installed.
#include "installation/own_folders.h"

namespace skyloom {

Own_Folders Own_Folders_For(Skyloom_Program, const QString& program_dir, const QString&)
{
    return {program_dir, program_dir, program_dir};
}

QString Recorded_Install_Prefix() { return {}; }

} // namespace skyloom
