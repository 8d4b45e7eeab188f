// Where Skyloom's two programs take the help viewer, the help file and
// their Qt plugins from: inside Skyloom's own installation only. On Windows that is the program's
// folder (the unzipped ZIP, or the installed folder). On Linux it is the
// installed libexec, lib and data folders when the program runs from the place
// it was installed to, and the program's folder otherwise (the build tree).
// A folder above or beside the installation, which anybody could have made,
// is never looked at. On Linux a folder of the installation counts as
// Skyloom's own only while nobody but the user and root could have put
// anything in it (Not_Own_Fault below).
#pragma once

#include <QString>

#include <optional>

namespace skyloom {

enum class Skyloom_Program {
    Skyloom,     // the windows, installed into the bin folder
    Help_Viewer, // skyloom-help, installed into its libexec folder
};

struct Own_Folders {
    QString Viewer_Dir; // where skyloom-help is
    QString Help_Dir;   // where Skyloom.hlp is
    QString Plugin_Dir; // where Skyloom's Qt plugins are, each kind in its subfolder
    QString Top_Dir;    // the installation's top: the prefix, or the program's folder
};

// Why something of the installation is not Skyloom's own to run or load.
struct Not_Own {
    enum class Kind { Another_Users, Writable_By_Others };
    QString Path;   // the folder or file at fault, as the user would find it
    bool Is_Folder = false;
    Kind Why = Kind::Another_Users;
};

// Whether `name` (a file or a folder, empty for the folder alone) in `dir`,
// one of own's folders, may be run or loaded. On Linux that holds when the
// folders from own.Top_Dir down to dir, and the thing itself, each belong to
// the user or to root and none can be written by its group or by others:
// anybody else who could change them could put a program of their own in
// Skyloom's place. Folders above the top (a shared temporary folder that
// holds the build tree, say) are not asked about. Symbolic links are taken
// to where they lead, and a linked file's own folder is asked about too.
// What does not exist holds nothing to run and is no fault. On Windows the
// folder is where the user unzipped or installed Skyloom: nothing is asked.
std::optional<Not_Own> Not_Own_Fault(const Own_Folders& own, const QString& dir, const QString& name);

// The fault as a sentence, naming its folder or file.
QString Describe(const Not_Own& fault);

// For `program` running from program_dir, whose install recorded
// installed_prefix in the program's file (empty: never installed).
Own_Folders Own_Folders_For(Skyloom_Program program, const QString& program_dir,
                            const QString& installed_prefix);

// The prefix that the install step recorded in the running program's own
// file: empty in the build tree, and on Windows, where nothing is recorded.
QString Recorded_Install_Prefix();

// Own_Folders_For the running program.
Own_Folders Running_Program_Own_Folders(Skyloom_Program program);

// Sets the folders Qt takes its plugins from, before the QApplication is
// made, so that the platform plugin, loaded while it is made, is already
// Skyloom's own. On Linux the program's folder, which Qt searches too, is
// left out when it is not the user's own (Not_Own_Fault). On Windows, where
// the Qt DLLs sit beside the program (the ZIP, the installed folder), only
// the program's folder is searched: Qt would otherwise work out its plugin
// folder from files it finds outside the installation.
void Keep_Qt_Plugins_In_Own_Folders();

} // namespace skyloom
