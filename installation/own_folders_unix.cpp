// Skyloom's own folders on Linux. The install step writes the prefix it
// installs into (not the staging folder of a package) into the installed
// copy of each program (cmake/record-install-prefix.cmake); the program
// counts as installed only when it runs from that prefix's folder for it.
// A program that was never installed, or was copied away from its
// installation, looks in its own folder.
#include "installation/own_folders.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace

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
                    prefix.filePath(QStringLiteral(SKYLOOM_INSTALL_PLUGIN_DIR))};
    }
    return {program_dir, program_dir, program_dir};
}

QString Recorded_Install_Prefix()
{
    QByteArray record;
    for (std::size_t i = 0; i < sizeof install_record && install_record[i] != '\0' && install_record[i] != '\n'; ++i)
        record += install_record[i];
    return QString::fromUtf8(record);
}

} // namespace skyloom
