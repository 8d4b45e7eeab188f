// The campaign writer thread and the timer that hands it each change.
#include "campaign/campaign_keeper.h"

#include <utility>

#include "campaign/campaign_file.h"

namespace skyloom {

Campaign_Keeper::Campaign_Keeper(std::function<Campaign()> snapshot) : snapshot_(std::move(snapshot))
{
    // A zero timer runs once the events already queued, the click's paint
    // among them, are done; several operations before it make one write.
    after_click_.setSingleShot(true);
    after_click_.setInterval(0);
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

void Campaign_Keeper::Keep(const QString& path)
{
    Finish();
    path_ = path;
    const std::lock_guard lock(mutex_);
    failing_ = false;
}

void Campaign_Keeper::Changed()
{
    if (!path_.isEmpty()) after_click_.start();
}

void Campaign_Keeper::Finish()
{
    if (after_click_.isActive()) {
        after_click_.stop();
        Hand_Over();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void Campaign_Keeper::Hand_Over()
{
    if (path_.isEmpty()) return;
    Job job{snapshot_(), path_};
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(job);
    }
    wake_.notify_one();
}

void Campaign_Keeper::Write_Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) return;
        Job job = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        const std::optional<QString> failure = Save_Campaign(job.campaign, job.path);
        lock.lock();
        const bool was_failing = std::exchange(failing_, failure.has_value());
        if (failure && !was_failing) {
            QMetaObject::invokeMethod(this, [this, reason = *failure] { emit Write_Failed(reason); },
                                      Qt::QueuedConnection);
        } else if (!failure && was_failing) {
            QMetaObject::invokeMethod(this, [this] { emit Write_Recovered(); }, Qt::QueuedConnection);
        }
        writing_ = false;
        done_.notify_all();
    }
}

} // namespace skyloom
