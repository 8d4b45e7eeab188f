// What keeping a campaign file costs in a burst of clicks: 100 Next Day
// clicks 50 ms apart on the main window, with a campaign of 3,650 and of
// 65,536 log days kept. It prints how many whole files were written, how
// long after the last click the newest day was on disk, whether a click
// just before closing reached the file, and the bytes written per Next Day
// (each write's file size, summed, divided by the clicks). Linux only: the
// writes are seen through inotify. Figures only: nothing is asserted.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "campaign/campaign_file.h"
#include "campaign/campaign_keeper.h"
#include "model/weather_log.h"
#include "tests/support/recording_help_launcher.h"
#include "ui/campaign_actions.h"
#include "ui/main_window.h"

#include <sys/inotify.h>
#include <unistd.h>

using namespace skyloom;

namespace {

constexpr int Clicks = 100;
constexpr qint64 Click_Spacing_Ms = 50;

// Each whole file put in place at `name` in the watched folder since the
// last call: a rename onto it, or a write to it closed.
class Folder_Watch {
public:
    Folder_Watch(const QString& folder, QString name) : name_(std::move(name))
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Folder_Watch() { close(fd_); }
    int Files_Put()
    {
        int files = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) return files;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QFile::decodeName(event->name) == name_) ++files;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    QString name_;
    int fd_ = -1;
};

std::int16_t Day_In(const QString& path)
{
    const Campaign_Reading reading = Open_Campaign(path);
    return reading.campaign ? reading.campaign->State.Day_Count : std::int16_t(-1);
}

void Burst(int days)
{
    QTemporaryDir folder;
    testing::Recording_Help_Launcher help;
    auto window = std::make_unique<Form1>(help);
    window->show();
    for (int advanced = 0; advanced < days; advanced += Max_Advance_Days) {
        window->Actions().Advance(std::min(Max_Advance_Days, days - advanced));
    }
    const QString path = folder.filePath(QStringLiteral("burst.skyloom"));
    if (!window->Actions().Save_File(path)) {
        std::printf("cannot save the campaign\n");
        return;
    }
    QCoreApplication::processEvents();
    Folder_Watch watch(folder.path(), QStringLiteral("burst.skyloom"));
    auto* next_day = window->findChild<QAbstractButton*>(QStringLiteral("Command4"));
    int files = 0;
    qint64 bytes = 0;
    const auto count = [&] {
        const int put = watch.Files_Put();
        files += put;
        bytes += put * QFileInfo(path).size();
    };
    QElapsedTimer clock;
    clock.start();
    for (int click = 0; click < Clicks; ++click) {
        while (clock.elapsed() < click * Click_Spacing_Ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            count();
        }
        QTest::mouseClick(next_day, Qt::LeftButton);
    }
    const qint64 last_click = clock.elapsed();
    const std::int16_t newest = window->State().Day_Count;
    while (clock.elapsed() - last_click < 3'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        count();
        if (Day_In(path) == newest) break;
    }
    const qint64 on_disk_after = clock.elapsed() - last_click;
    // Anything still coming from the burst.
    QTest::qWait(2 * static_cast<int>(Campaign_Keeper::Min_Write_Spacing.count()));
    count();
    const int burst_files = files;
    const qint64 burst_bytes = bytes;
    // One more click, and the window closed at once.
    QTest::mouseClick(next_day, Qt::LeftButton);
    const std::int16_t last = window->State().Day_Count;
    window->close();
    const bool closed_on_disk = Day_In(path) == last;
    std::printf("%d days, %lld bytes a file: %d clicks %lld ms apart wrote %d whole files; the newest day was on "
                "disk %lld ms after the last click; a click just before closing %s; %.0f bytes written per Next Day\n",
                days, static_cast<long long>(QFileInfo(path).size()), Clicks, static_cast<long long>(Click_Spacing_Ms),
                burst_files, static_cast<long long>(on_disk_after), closed_on_disk ? "was on disk" : "was LOST",
                static_cast<double>(burst_bytes) / Clicks);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    for (int days : {3'650, static_cast<int>(Weather_Log::Max_Entries)}) Burst(days);
    return 0;
}
