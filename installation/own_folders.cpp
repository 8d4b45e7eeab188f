// The running program's own folders.
#include "installation/own_folders.h"

#include <QCoreApplication>

namespace skyloom {

// Puts an ownership fault into a translated sentence, and finds the running program's folders from
// where it runs and the prefix recorded in it.
QString Describe(const Not_Own& fault)
{
    const char* sentence = nullptr;
    if (fault.Why == Not_Own::Kind::Another_Users)
        sentence = fault.Is_Folder ? "The folder %1 belongs to another user." : "The file %1 belongs to another user.";
    else
        sentence = fault.Is_Folder ? "Users other than its owner can change the folder %1."
                                   : "Users other than its owner can change the file %1.";
    // The path goes in after the lookup, which needs the sentence with %1 still in it.
    return QCoreApplication::translate("Own_Folders", sentence).arg(fault.Path);
}

Own_Folders Running_Program_Own_Folders(Skyloom_Program program)
{
    return Own_Folders_For(program, QCoreApplication::applicationDirPath(), Recorded_Install_Prefix());
}

} // namespace skyloom
