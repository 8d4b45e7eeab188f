// Skyloom's own folders on Linux. The install step writes the prefix it
// installs into (not the staging folder of a package) into the installed
// copy of each program (cmake/record-install-prefix.cmake); the program
// counts as installed only when it runs from that prefix's folder for it.
// A program that was never installed, or was copied away from its
// installation, looks in its own folder. Either way a folder or file that
// somebody other than the user and root could have changed is not taken.
#include "installation/own_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

namespace skyloom {

namespace {

// Empty in the build tree; the install step fills it, ended by a newline.
// Volatile, so that the compiler reads what the file holds rather than the
// empty initial value.
[[gnu::used, gnu::section(".skyloom_prefix")]] volatile char install_record[SKYLOOM_INSTALL_RECORD_SIZE] = {};

bool Same_Folder(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The fault of one folder or file, where it leads to: nothing when it does
// not exist, or belongs to the user or root and only its owner may write it.
std::optional<Not_Own> Fault_Of(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    const bool is_folder = S_ISDIR(status.st_mode);
    const QString shown = QDir::toNativeSeparators(path);
    if (status.st_uid != ::geteuid() && status.st_uid != 0)
        return Not_Own{shown, is_folder, Not_Own::Kind::Another_Users};
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Not_Own{shown, is_folder, Not_Own::Kind::Writable_By_Others};
    return std::nullopt;
}

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Where a path that exists leads, or the path itself when it does not.
QString Resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// dir and the folders above it up to top, top first; dir alone when it is
// not inside top.
QStringList Folders_From_Top(const QString& top, const QString& dir)
{
    QStringList folders;
    const QString top_resolved = Resolved(Absolute(top));
    for (QString at = Absolute(dir);; at = QFileInfo(at).path()) {
        folders.prepend(at);
        if (at == Absolute(top) || Resolved(at) == top_resolved) return folders;
        if (QFileInfo(at).path() == at) return {Absolute(dir)};
    }
}

} // namespace

std::optional<Not_Own> Not_Own_Fault(const Own_Folders& own, const QString& dir, const QString& name)
{
    const QString top = own.Top_Dir.isEmpty() ? dir : own.Top_Dir;
    for (const QString& folder : Folders_From_Top(top, dir)) {
        if (std::optional<Not_Own> fault = Fault_Of(Resolved(folder))) return fault;
    }
    if (name.isEmpty()) return std::nullopt;
    const QString path = QDir(Absolute(dir)).filePath(name);
    const QString target = Resolved(path);
    if (target != path) {
        // A link leads somewhere else, whose folder decides what is there.
        if (std::optional<Not_Own> fault = Fault_Of(QFileInfo(target).path())) return fault;
    }
    return Fault_Of(target);
}

Own_Folders Own_Folders_For(Skyloom_Program program, const QString& program_dir,
                            const QString& installed_prefix)
{
    if (!installed_prefix.isEmpty()) {
        const QDir prefix(installed_prefix);
        const QString installed_at = prefix.filePath(QString::fromUtf8(
            program == Skyloom_Program::Skyloom ? SKYLOOM_INSTALL_BINDIR : SKYLOOM_INSTALL_VIEWER_DIR));
        if (Same_Folder(program_dir, installed_at))
            return {prefix.filePath(QStringLiteral(SKYLOOM_INSTALL_VIEWER_DIR)),
                    prefix.filePath(QStringLiteral(SKYLOOM_INSTALL_HELP_DIR)),
                    prefix.filePath(QStringLiteral(SKYLOOM_INSTALL_PLUGIN_DIR)), prefix.path()};
    }
    return {program_dir, program_dir, program_dir, program_dir};
}

QString Recorded_Install_Prefix()
{
    QByteArray record;
    for (std::size_t i = 0; i < sizeof install_record && install_record[i] != '\0' && install_record[i] != '\n'; ++i)
        record += install_record[i];
    return QString::fromUtf8(record);
}

void Keep_Qt_Plugins_In_Own_Folders()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty()) return;
    const QString program_dir = QFileInfo(program).path();
    if (!Not_Own_Fault({program_dir, program_dir, program_dir, program_dir}, program_dir, {})) return;
    // Making the QApplication adds the program's folder to the plugin
    // folders and loads the platform plugin from them. Folders set before
    // are replayed onto Qt's own list then, but only as additions and as
    // removals of folders that were in Qt's list before: so the program's
    // folder goes into that list for a moment, through QT_PLUGIN_PATH, and
    // out again. The variable is as it was before anything else reads it.
    const bool was_set = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray was = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", was.isEmpty() ? QFile::encodeName(program_dir)
                                            : was + ':' + QFile::encodeName(program_dir));
    QStringList folders = QCoreApplication::libraryPaths();
    if (was_set)
        qputenv("QT_PLUGIN_PATH", was);
    else
        qunsetenv("QT_PLUGIN_PATH");
    folders.removeAll(program_dir);
    QCoreApplication::setLibraryPaths(folders);
}

} // namespace skyloom
