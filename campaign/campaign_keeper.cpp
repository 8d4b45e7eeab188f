// The campaign writer thread, the timer that hands it each change, and the
// checks around each write.
#include "campaign/campaign_keeper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "campaign/campaign_file.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace skyloom {

std::optional<File_Identity> Identity_Of(const QString& path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    File_Identity identity;
    identity.size = info.size();
    identity.modified_ns = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    // A rename over the file gives it the new file's creation time.
    identity.inode = static_cast<quint64>(info.birthTime().toMSecsSinceEpoch());
    return identity;
#else
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    File_Identity identity;
    identity.size = static_cast<qint64>(status.st_size);
    identity.modified_ns = static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    identity.device = static_cast<quint64>(status.st_dev);
    identity.inode = static_cast<quint64>(status.st_ino);
    return identity;
#endif
}

QString Recovery_Path(const QString& campaign_path)
{
#ifdef Q_OS_WIN
    // %LOCALAPPDATA%: this machine's, not roamed to others.
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = state + QStringLiteral("/Skyloom/Recovery");
#else
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = state + QStringLiteral("/skyloom/recovery");
#endif
    const QFileInfo campaign(campaign_path);
    // The whole path tells two campaigns of one name apart; the name tells
    // a person looking in the folder which campaign a copy is of.
    const QByteArray whole = QDir::cleanPath(campaign.absoluteFilePath()).toUtf8();
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(whole, QCryptographicHash::Sha256).toHex().left(16));
    return folder + u'/' + campaign.completeBaseName() + u'-' + digest + QStringLiteral(".skyloom");
}

Campaign_Keeper::Campaign_Keeper(std::function<Campaign()> snapshot) : snapshot_(std::move(snapshot))
{
    // The timer runs once the events already queued, the click's paint
    // among them, are done; operations before it make one write.
    after_click_.setSingleShot(true);
    connect(&after_click_, &QTimer::timeout, this, &Campaign_Keeper::Hand_Over);
    writer_ = std::thread([this] { Write_Loop(); });
}

Campaign_Keeper::~Campaign_Keeper()
{
    Finish();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void Campaign_Keeper::Keep(const QString& path, std::unique_ptr<QLockFile> lock)
{
    Finish();
    // The file kept now keeps the lock it holds.
    if (lock || !Keeps(path)) lock_ = std::move(lock);
    path_ = path;
    const std::lock_guard guard(mutex_);
    failing_ = false;
    unwritten_path_.clear();
    refused_path_.clear();
    known_path_ = path;
    known_ = Identity_Of(path);
}

void Campaign_Keeper::Stop()
{
    after_click_.stop();
    path_.clear();
    lock_.reset();
}

bool Campaign_Keeper::Keeps(const QString& path) const
{
    return !path_.isEmpty() && QFileInfo(path_) == QFileInfo(path);
}

void Campaign_Keeper::Changed()
{
    ++changes_;
    if (path_.isEmpty() || after_click_.isActive()) return;
    // The first change after a quiet spell goes at once; those of a burst
    // wait their turn, and the last of them is written at the end of it.
    const qint64 since = since_hand_over_.isValid() ? since_hand_over_.elapsed() : Min_Write_Spacing.count();
    after_click_.start(static_cast<int>(std::max<qint64>(0, Min_Write_Spacing.count() - since)));
}

void Campaign_Keeper::Finish()
{
    if (after_click_.isActive()) {
        after_click_.stop();
        Hand_Over();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void Campaign_Keeper::Drop_Waiting()
{
    after_click_.stop();
    std::unique_lock lock(mutex_);
    std::erase_if(waiting_, [](const Job& job) { return job.kind == Kind::Keep; });
    done_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void Campaign_Keeper::Hand_Over()
{
    if (path_.isEmpty()) return;
    since_hand_over_.start();
    Job job{Kind::Keep, snapshot_(), path_, nullptr, changes_};
    {
        const std::lock_guard lock(mutex_);
        // A write still waiting for the same file writes this newer
        // campaign instead.
        if (!waiting_.empty() && waiting_.back().path == job.path) {
            waiting_.back().campaign = std::move(job.campaign);
            waiting_.back().changes = job.changes;
        } else {
            waiting_.push_back(std::move(job));
        }
    }
    wake_.notify_one();
}

void Campaign_Keeper::Save_Later(const QString& path, std::unique_ptr<QLockFile> lock)
{
    // The save takes every change up to now; a burst waiting is ended by it.
    after_click_.stop();
    since_hand_over_.start();
    Job job{Kind::Save, snapshot_(), path, std::shared_ptr<QLockFile>(std::move(lock)), changes_};
    {
        const std::lock_guard guard(mutex_);
        // A kept write of that file still waiting becomes this save; a
        // save onto it still waiting writes this newer campaign.
        if (!waiting_.empty() && waiting_.back().path == path) {
            Job& waiting = waiting_.back();
            waiting.kind = Kind::Save;
            waiting.campaign = std::move(job.campaign);
            waiting.changes = job.changes;
            if (job.lock) waiting.lock = std::move(job.lock);
        } else {
            waiting_.push_back(std::move(job));
        }
    }
    wake_.notify_one();
}

std::optional<QString> Campaign_Keeper::Save_Now(const QString& path, std::unique_ptr<QLockFile> lock)
{
    Finish();
    Job job{Kind::Save, snapshot_(), path, std::shared_ptr<QLockFile>(std::move(lock)), changes_};
    const Result result = Write(job);
    Take(result);
    if (result.outcome == Outcome::Written) return std::nullopt;
    return result.reason;
}

std::optional<QString> Campaign_Keeper::Recover_Unwritten()
{
    Finish();
    QString unwritten;
    {
        const std::lock_guard guard(mutex_);
        unwritten = unwritten_path_;
    }
    if (unwritten.isEmpty()) return std::nullopt;
    const QString recovery = Recovery_Path(unwritten);
    QDir().mkpath(QFileInfo(recovery).path());
    if (Save_Campaign(snapshot_(), recovery)) return std::nullopt;
    const std::lock_guard guard(mutex_);
    unwritten_path_.clear();
    return recovery;
}

Campaign_Keeper::Result Campaign_Keeper::Write(Job& job)
{
    Result result{job.kind, job.path, Outcome::Written, {}, std::move(job.lock), job.changes, false};
    std::optional<File_Identity> expected;
    {
        const std::lock_guard guard(mutex_);
        if (job.path == refused_path_) {
            // Found changed already: a kept write stays refused, and a save
            // onto it is the user's choice, made after being told.
            if (job.kind == Kind::Keep) {
                result.outcome = Outcome::Changed_Elsewhere;
                return result;
            }
        } else if (job.path == known_path_) {
            // A save onto another file was chosen in a dialog that asked
            // before replacing it; the file kept is checked before each
            // write.
            expected = known_;
        }
    }
    if (expected) {
        const std::optional<File_Identity> now = Identity_Of(job.path);
        // A file gone (its folder removed, say) is made again: nothing of
        // anyone's is lost by that.
        if (now && *now != *expected) {
            result.outcome = Outcome::Changed_Elsewhere;
            const std::lock_guard guard(mutex_);
            unwritten_path_ = job.path;
            refused_path_ = job.path;
            return result;
        }
    }
    const std::optional<QString> failure = Save_Campaign(job.campaign, job.path);
    const std::lock_guard guard(mutex_);
    if (failure) {
        result.outcome = Outcome::Failed;
        result.reason = *failure;
        if (job.kind == Kind::Keep || job.path == known_path_) unwritten_path_ = job.path;
    } else {
        known_path_ = job.path;
        known_ = Identity_Of(job.path);
        unwritten_path_.clear();
        if (refused_path_ == job.path) refused_path_.clear();
    }
    if (job.kind == Kind::Keep) {
        // Only the first of a run of failures is told, and the end of it.
        result.tell = std::exchange(failing_, failure.has_value()) != failure.has_value();
    }
    return result;
}

void Campaign_Keeper::Write_Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        if (waiting_.empty()) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        lock.unlock();
        Result result = Write(job);
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)] {
                Take(result);
                if (result.kind == Kind::Save) {
                    emit Saved(result.path, result.outcome == Outcome::Written
                                                ? std::nullopt
                                                : std::optional<QString>(result.reason));
                }
            },
            Qt::QueuedConnection);
        lock.lock();
        writing_ = false;
        done_.notify_all();
    }
}

void Campaign_Keeper::Adopt(const QString& path, std::shared_ptr<QLockFile> lock)
{
    if (lock || !Keeps(path)) lock_ = std::move(lock);
    path_ = path;
    const std::lock_guard guard(mutex_);
    failing_ = false;
}

void Campaign_Keeper::Take(const Result& result)
{
    if (result.outcome == Outcome::Changed_Elsewhere) {
        // Told once, for the file still kept.
        if (result.path != path_) return;
        Stop();
        emit Changed_Elsewhere(result.path);
        return;
    }
    if (result.kind == Kind::Save) {
        if (result.outcome != Outcome::Written) return;
        Adopt(result.path, result.lock);
        // Changes made while the save was on its way are the new file's too.
        if (result.changes != changes_) Changed();
        return;
    }
    if (result.path != path_) return;
    if (!result.tell) return;
    if (result.outcome == Outcome::Failed) emit Write_Failed(result.reason);
    if (result.outcome == Outcome::Written) emit Write_Recovered();
}

} // namespace skyloom
