// One Skyloom per campaign file: a lock file beside the campaign while a
// program keeps it up to date. QLockFile writes the holder's process id,
// host and program name into it, and takes over a lock whose process on
// this host has ended (a crash, a kill), so a campaign whose program died
// opens again without a question.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace skyloom {

// Who holds a campaign's lock.
struct Campaign_Lock_Holder {
    qint64 pid = 0;
    QString host;
    QString program;
};

struct Campaign_Lock_Taking {
    // Held until destroyed, when the lock file goes. Null when another
    // program holds it, or when no lock file can be made there (a read-only
    // folder), where no other program can keep the file up to date either.
    std::unique_ptr<QLockFile> lock;
    // Set when another program, or another window of this one, holds it.
    std::optional<Campaign_Lock_Holder> holder;
};

// The lock file of the campaign at `campaign_path`.
QString Campaign_Lock_Path(const QString& campaign_path);
Campaign_Lock_Taking Take_Campaign_Lock(const QString& campaign_path);

// "Skyloom (process 4711 on hostname)".
QString Holder_Text(const Campaign_Lock_Holder& holder);

} // namespace skyloom
