// Keeps a campaign file up to date once the user has saved or opened one:
// after each operation the campaign is taken as it stands and written on a
// thread of its own, so that no click waits for the disk. Operations that
// come faster than the disk, or than one write every Min_Write_Spacing, are
// coalesced: only the newest campaign is written, and the last change of a
// burst is always written.
//
// While it keeps a file it holds the file's lock, and before each write it
// checks that the file is still the one it last read or wrote: a file that
// another program or a hand edit changed is never overwritten. A campaign
// that could not be written when it was last changed goes to a recovery
// copy in the user's own state folder when the program closes, for the
// next opening of the file to offer.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "campaign/campaign.h"
#include "campaign/campaign_lock.h"

namespace skyloom {

// What tells one version of a file from another without reading it: a
// rename over it makes a new inode, an edit in place a new time or size.
struct File_Identity {
    qint64 size = -1;
    qint64 modified_ns = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const File_Identity&) const = default;
};
// Nothing when there is no file at `path`.
std::optional<File_Identity> Identity_Of(const QString& path);

// Where a campaign at `campaign_path` is recovered to: in the user's own
// state folder (XDG_STATE_HOME, or %LOCALAPPDATA% on Windows), named after
// the campaign's file name and its whole path.
QString Recovery_Path(const QString& campaign_path);

class Campaign_Keeper final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds Min_Write_Spacing{600};

    // `snapshot` gives the campaign as the windows show it now.
    explicit Campaign_Keeper(std::function<Campaign()> snapshot);
    // Writes whatever change is still waiting.
    ~Campaign_Keeper() override;

    // From now on changes are written to `path`, the file just opened (or
    // written) whose lock `lock` holds (null where none could be made).
    void Keep(const QString& path, std::unique_ptr<QLockFile> lock);
    // Keeps no file any more: the campaign opened is a copy.
    void Stop();
    const QString& Path() const { return path_; }
    // Whether `path` is the file kept now, whose lock this keeper holds.
    bool Keeps(const QString& path) const;

    // After an operation: once the event loop has finished the click (its
    // paint included), the campaign is taken and handed to the writer.
    void Changed();
    // Writes the waiting change, if any, and returns once it is on disk.
    void Finish();
    // Forgets the change waiting for the kept file, which is about to be
    // read again, and returns once no write is under way.
    void Drop_Waiting();

    // Writes the campaign as it is now to `path` on the writer thread and
    // then keeps that file; Saved tells how it went. `lock` is the new
    // file's lock, null when `path` is the file kept now.
    void Save_Later(const QString& path, std::unique_ptr<QLockFile> lock);
    // The same, on this thread: gives the reason it failed, or nothing.
    std::optional<QString> Save_Now(const QString& path, std::unique_ptr<QLockFile> lock);

    // When the file kept (or last kept) could not be written since its last
    // change, writes the campaign to its recovery copy. Gives the copy's
    // path, or nothing when none was needed or it failed too.
    std::optional<QString> Recover_Unwritten();

signals:
    // A write failed after the one before it succeeded; the file on disk is
    // the last one written. Later failures in a row are not reported again,
    // so a full disk is told once, not after every click.
    void Write_Failed(const QString& reason);
    // A write succeeded after one or more had failed.
    void Write_Recovered();
    // The kept file was changed by someone else since this keeper last read
    // or wrote it: it was left as it is, and is kept no more.
    void Changed_Elsewhere(const QString& path);
    // The end of a Save_Later.
    void Saved(const QString& path, const std::optional<QString>& failure);

private:
    enum class Kind { Keep, Save };
    struct Job {
        Kind kind = Kind::Keep;
        Campaign campaign;
        QString path;
        std::shared_ptr<QLockFile> lock;  // a save's new lock, handed back with its result
        int changes = 0;                  // Changed() calls up to its snapshot
    };
    enum class Outcome { Written, Failed, Changed_Elsewhere };
    struct Result {
        Kind kind;
        QString path;
        Outcome outcome;
        QString reason;
        std::shared_ptr<QLockFile> lock;
        int changes;
        bool tell;  // a kept write that failed after a success, or the reverse
    };

    void Hand_Over();
    void Write_Loop();
    Result Write(Job& job);
    void Take(const Result& result);
    void Adopt(const QString& path, std::shared_ptr<QLockFile> lock);

    std::function<Campaign()> snapshot_;
    QString path_;
    std::shared_ptr<QLockFile> lock_;
    QTimer after_click_;
    QElapsedTimer since_hand_over_;
    int changes_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Oldest first: saves in the order asked for, and after them at most
    // one kept write, which takes each newer change in place of its own.
    std::deque<Job> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    // Guarded by mutex_: the file written or read last, as it was then;
    // whether the last write failed; the path the campaign could not be
    // written to since its last change, if any.
    QString known_path_;
    std::optional<File_Identity> known_;
    bool failing_ = false;
    QString unwritten_path_;
    // The file found changed under the keeper: kept writes to it are
    // refused until it is opened again or saved to on purpose.
    QString refused_path_;
    std::thread writer_;
};

} // namespace skyloom
