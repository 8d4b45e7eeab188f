// Keeps a campaign file up to date once the user has saved or opened one:
// after each operation the campaign is taken as it stands and written on a
// thread of its own, so that no click waits for the disk. Operations that
// come faster than the disk are coalesced: only the newest waiting
// campaign is written.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "campaign/campaign.h"

namespace skyloom {

class Campaign_Keeper final : public QObject {
    Q_OBJECT

public:
    // `snapshot` gives the campaign as the windows show it now.
    explicit Campaign_Keeper(std::function<Campaign()> snapshot);
    // Writes whatever change is still waiting.
    ~Campaign_Keeper() override;

    // From now on changes are written to `path`.
    void Keep(const QString& path);
    const QString& Path() const { return path_; }

    // After an operation: once the event loop has finished the click (its
    // paint included), the campaign is taken and handed to the writer.
    void Changed();
    // Writes the waiting change, if any, and returns once it is on disk.
    void Finish();

signals:
    // A write failed after the one before it succeeded; the file on disk is
    // the last one written. Later failures in a row are not reported again,
    // so a full disk is told once, not after every click.
    void Write_Failed(const QString& reason);
    // A write succeeded after one or more had failed.
    void Write_Recovered();

private:
    struct Job {
        Campaign campaign;
        QString path;
    };

    void Hand_Over();
    void Write_Loop();

    std::function<Campaign()> snapshot_;
    QString path_;
    QTimer after_click_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<Job> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    // Whether the last write failed (guarded by mutex_).
    bool failing_ = false;
    std::thread writer_;
};

} // namespace skyloom
