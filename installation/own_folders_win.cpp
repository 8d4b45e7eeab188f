// Skyloom's own folders on Windows: the program's folder, which holds both
// programs and the help file, whether unzipped or installed.
#include "installation/own_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <windows.h>

namespace skyloom {

namespace {

// The folder of a loaded module (nullptr: the program), in Qt's form.
QString Module_Folder(HMODULE module)
{
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(module, path, DWORD{sizeof path / sizeof path[0]});
    if (length == 0 || length >= sizeof path / sizeof path[0]) return {};
    const QFileInfo file(QString::fromWCharArray(path, static_cast<qsizetype>(length)));
    return QFileInfo(file.absolutePath()).canonicalFilePath();
}

} // namespace

Own_Folders Own_Folders_For(Skyloom_Program, const QString& program_dir, const QString&)
{
    return {program_dir, program_dir, program_dir, program_dir};
}

QString Recorded_Install_Prefix() { return {}; }

std::optional<Not_Own> Not_Own_Fault(const Own_Folders&, const QString&, const QString&) { return std::nullopt; }

void Keep_Qt_Plugins_In_Own_Folders()
{
    // Qt works out its prefix, and from it its plugin folder, from where
    // Qt6Core.dll is: beside the program, the prefix is the program's
    // folder, unless a ..\lib\libQt6Core.a says that this is Qt's own bin
    // folder, and then the plugins would come from ..\plugins. The ZIP and
    // the installer put Qt's DLLs beside the programs and its plugins in
    // the program's folder, in platforms\ and styles\. A build tree takes
    // Qt's DLLs, and so its plugins, from Qt's own installation instead.
    HMODULE qt_core = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&qVersion), &qt_core))
        return;
    const QString program_dir = Module_Folder(nullptr);
    if (program_dir.isEmpty() || program_dir != Module_Folder(qt_core)) return;
    // Set before the QApplication is made, the list stands once it is made:
    // Qt's own folders, and QT_PLUGIN_PATH's, are dropped from it then too.
    QCoreApplication::setLibraryPaths({program_dir});
}

} // namespace skyloom
