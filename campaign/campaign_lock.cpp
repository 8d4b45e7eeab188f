// Taking a campaign's lock without waiting.
#include "campaign/campaign_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>

namespace skyloom {
namespace {

#if defined(Q_OS_WIN)
// A lock file holds a few hundred bytes; a disk with less than a block
// free cannot be trusted to take them.
constexpr qint64 Room_For_A_Lock_File = 4096;
#endif

} // namespace

QString Campaign_Lock_Path(const QString& campaign_path) { return campaign_path + QStringLiteral(".lock"); }

Campaign_Lock_Taking Take_Campaign_Lock(const QString& campaign_path)
{
#if defined(Q_OS_WIN)
    // Qt 6.4 workaround: on Windows a lock file whose writing fails (a full
    // disk) is left behind, empty and held open, and then reads as held by
    // another program until the disk is cleaned by hand. Where there is no
    // room for it, no lock is made, as in a read-only folder.
    // Remove when: QLockFile removes a lock file it could not write.
    const QStorageInfo disk(QFileInfo(campaign_path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < Room_For_A_Lock_File) return {};
#endif
    auto lock = std::make_unique<QLockFile>(Campaign_Lock_Path(campaign_path));
    // A program may keep a campaign for days: only a lock whose process has
    // ended is stale, never one that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return {std::move(lock), std::nullopt};
    if (lock->error() != QLockFile::LockFailedError) return {};
    Campaign_Lock_Holder holder;
    if (!lock->getLockInfo(&holder.pid, &holder.host, &holder.program)) {
#if defined(Q_OS_WIN)
        // An empty lock file that nobody holds open is what a failed write
        // of one leaves on Windows (see above); one being written this
        // moment is held open, and Windows refuses to remove it.
        const QString path = Campaign_Lock_Path(campaign_path);
        if (QFileInfo(path).size() == 0 && QFile::remove(path) && lock->tryLock(0))
            return {std::move(lock), std::nullopt};
#endif
        // Being written this moment, or not a lock of QLockFile's: held all
        // the same.
        holder.program = QCoreApplication::translate("Campaign_Lock", "another program");
    } else if (holder.pid == QCoreApplication::applicationPid() && holder.host == QSysInfo::machineHostName()) {
        // This process's own id: either another window of this program
        // holds it, or a program that died left it and this one was given
        // its id again (Windows hands ids out again soon), which QLockFile
        // takes for a live holder. The lock file of a live QLockFile stays
        // locked by the system, so only a dead one's can be removed.
        if (lock->removeStaleLockFile() && lock->tryLock(0)) return {std::move(lock), std::nullopt};
    }
    return {nullptr, holder};
}

QString Holder_Text(const Campaign_Lock_Holder& holder)
{
    const QString program = holder.program.isEmpty() ? QStringLiteral("Skyloom") : holder.program;
    if (holder.pid == 0) return program;
    return QCoreApplication::translate("Campaign_Lock", "%1 (process %2 on %3)")
        .arg(program)
        .arg(holder.pid)
        .arg(holder.host);
}

} // namespace skyloom
