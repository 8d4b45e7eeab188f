// Taking a campaign's lock without waiting.
#include "campaign/campaign_lock.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace skyloom {

QString Campaign_Lock_Path(const QString& campaign_path) { return campaign_path + QStringLiteral(".lock"); }

Campaign_Lock_Taking Take_Campaign_Lock(const QString& campaign_path)
{
    auto lock = std::make_unique<QLockFile>(Campaign_Lock_Path(campaign_path));
    // A program may keep a campaign for days: only a lock whose process has
    // ended is stale, never one that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return {std::move(lock), std::nullopt};
    if (lock->error() != QLockFile::LockFailedError) return {};
    Campaign_Lock_Holder holder;
    if (!lock->getLockInfo(&holder.pid, &holder.host, &holder.program)) {
        // Being written this moment, or not a lock of QLockFile's: held all
        // the same.
        holder.program = QCoreApplication::translate("Campaign_Lock", "another program");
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
