// Where Skyloom's two programs take the help viewer, the help file and
// their Qt plugins from: inside Skyloom's own installation only. On Windows that is the program's
// folder (the unzipped ZIP, or the installed folder). On Linux it is the
// installed libexec, lib and data folders when the program runs from the place
// it was installed to, and the program's folder otherwise (the build tree).
// A folder above or beside the installation, which anybody could have made,
// is never looked at.
#pragma once

#include <QString>

namespace skyloom {

enum class Skyloom_Program {
    Skyloom,     // the windows, installed into the bin folder
    Help_Viewer, // skyloom-help, installed into its libexec folder
};

struct Own_Folders {
    QString Viewer_Dir; // where skyloom-help is
    QString Help_Dir;   // where Skyloom.hlp is
    QString Plugin_Dir; // where Skyloom's Qt plugins are, each kind in its subfolder
};

// For `program` running from program_dir, whose install recorded
// installed_prefix in the program's file (empty: never installed).
Own_Folders Own_Folders_For(Skyloom_Program program, const QString& program_dir,
                            const QString& installed_prefix);

// The prefix that the install step recorded in the running program's own
// file: empty in the build tree, and on Windows, where nothing is recorded.
QString Recorded_Install_Prefix();

// Own_Folders_For the running program.
Own_Folders Running_Program_Own_Folders(Skyloom_Program program);

} // namespace skyloom
