// Two programs on one campaign file, each keeping it as Skyloom does: the
// second is told which process keeps the file and writes nothing to it,
// and a keeper killed with SIGKILL leaves a lock the next program takes
// over without a question.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "campaign/campaign_file.h"
#include "campaign/campaign_lock.h"

using namespace skyloom;

namespace {

QByteArray Read_All(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// One keeping_tool, and what it has printed so far.
class Keeper_Program {
public:
    explicit Keeper_Program(const QString& path)
    {
        process_.start(QStringLiteral(SKYLOOM_KEEPING_TOOL), {path});
        started_ = process_.waitForStarted(10'000);
    }
    ~Keeper_Program()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10'000)) process_.kill();
        process_.waitForFinished(10'000);
    }
    // Sends `commands` and waits until the output holds `awaited`; gives
    // the output so far.
    QByteArray Run(const QByteArray& commands, const QByteArray& awaited)
    {
        process_.write(commands);
        return Await(awaited);
    }
    QByteArray Await(const QByteArray& awaited)
    {
        while (!Take_Output().contains(awaited) && process_.state() != QProcess::NotRunning &&
               process_.waitForReadyRead(30'000)) {
        }
        return Take_Output();
    }
    // Waits for the end; gives the exit code.
    int Ended()
    {
        process_.waitForFinished(30'000);
        Take_Output();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    void Kill()
    {
        process_.kill();  // SIGKILL on Unix, TerminateProcess on Windows
        process_.waitForFinished(10'000);
    }
    bool Started() const { return started_; }
    qint64 Pid() const { return process_.processId(); }
    const QByteArray& Said() const { return said_; }

private:
    const QByteArray& Take_Output()
    {
        said_ += process_.readAllStandardOutput();
        // Windows ends the tool's lines with CR LF.
        said_.replace("\r\n", "\n");
        return said_;
    }

    QProcess process_;
    QByteArray said_;
    bool started_ = false;
};

std::int16_t Day_In(const QString& path)
{
    const Campaign_Reading reading = Open_Campaign(path);
    EXPECT_TRUE(reading.campaign) << reading.error.toStdString();
    return reading.campaign ? reading.campaign->State.Day_Count : std::int16_t(-1);
}

} // namespace

TEST(Keeping, A_second_program_is_told_who_keeps_the_file_and_writes_nothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Spaces and letters beyond ASCII, which each system's paths must carry.
    const QString path = folder.filePath(QStringLiteral("Feldzug über die Öde.skyloom"));
    Keeper_Program first(path);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.Await("keeping").contains("keeping " + QByteArray::number(first.Pid()) + "\n"));
    ASSERT_TRUE(first.Run("next\nnext\nfinish\n", "day 2\n").contains("day 2\n"));
    EXPECT_TRUE(QFile::exists(Campaign_Lock_Path(path)));
    const QByteArray written = Read_All(path);
    ASSERT_FALSE(written.isEmpty());

    {
        Keeper_Program second(path);
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.Ended(), 3);
        const QString told = QString::fromLocal8Bit(second.Said());
        // The holder by its program's name, process and host.
        const QString program = QFileInfo(QStringLiteral(SKYLOOM_KEEPING_TOOL)).completeBaseName();
        EXPECT_TRUE(told.startsWith(QStringLiteral("held by %1 (process %2 on ").arg(program).arg(first.Pid())))
            << told.toStdString();
    }
    EXPECT_EQ(Read_All(path), written);

    // The first goes on keeping the file, which no one else changed.
    const QByteArray said = first.Run("next\nfinish\n", "day 3\n");
    EXPECT_TRUE(said.contains("day 3\n"));
    EXPECT_FALSE(said.contains("changed elsewhere"));
    EXPECT_EQ(Day_In(path), 3);
    first.Run("quit\n", "");
    EXPECT_EQ(first.Ended(), 0);
    EXPECT_FALSE(QFile::exists(Campaign_Lock_Path(path)));

    // Free now: the next program keeps it, from where the first left it.
    Keeper_Program third(path);
    ASSERT_TRUE(third.Await("keeping").contains("keeping "));
    EXPECT_TRUE(third.Run("finish\n", "day ").contains("day 3\n"));
}

TEST(Keeping, A_killed_keeper_leaves_a_lock_the_next_program_takes_over)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("killed.skyloom"));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Keeper_Program keeper(path);
        ASSERT_TRUE(keeper.Await("keeping").contains("keeping ")) << keeper.Said().toStdString();
        const QByteArray day = "day " + QByteArray::number(round) + "\n";
        ASSERT_TRUE(keeper.Run("next\nfinish\n", day).contains(day));
        // Killed while it keeps the file: the lock file stays behind.
        keeper.Kill();
        EXPECT_TRUE(QFile::exists(Campaign_Lock_Path(path)));
        const Campaign_Lock_Taking taken = Take_Campaign_Lock(path);
        EXPECT_TRUE(taken.lock);
        EXPECT_FALSE(taken.holder);
        EXPECT_EQ(Day_In(path), round);
    }
}
