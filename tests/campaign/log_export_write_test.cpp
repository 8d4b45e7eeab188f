// The weather log's CSV export, as the Export CSV button writes it: on a
// nearly full disk it leaves the whole new file or the old one and says the
// disk is full; onto a pipe it refuses and leaves the pipe.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "campaign_samples.h"
#include "small_disk.h"
#include "ui/campaign_dialogs.h"
#include "ui/log_window.h"

#if defined(__linux__)
#include <sys/stat.h>
#endif

namespace skyloom {
namespace {

#if defined(__linux__)

// Gives one path to save to and keeps what was refused.
class Answering_Dialogs final : public Campaign_Dialogs {
public:
    // The answer to the save dialog. A test sets it before it calls Export_Csv, which takes it as
    // the path the user picked.
    QString path;
    // The reasons shown since the last clear. The full-disk test reads an empty list as a finished
    // export, so it clears the list before each try.
    QStringList refusals;

    QString Open_Path(QWidget&, const QString&) override { return {}; }
    QString Save_Path(QWidget&, File_Kind, const QString&) override { return path; }
    std::optional<int> Ask_Days(QWidget&, int, int) override { return std::nullopt; }
    void Show_Refusal(QWidget&, const QString&, const QString& reason) override { refusals << reason; }
    bool Ask(QWidget&, const QString&, const QString&, const QString&) override { return false; }
    void Show_Notice(QWidget&, const QString&, const QString&) override {}
};

QByteArray Read_All(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

constexpr qint64 Disk_Bytes = 64 * 1024;

TEST(Csv_Export, Leaves_the_whole_new_file_or_the_old_one_at_every_fill_level)
{
    // There are three outcomes: a text in cannot_mount skips the test, an empty folder ends it
    // here, and otherwise the loops below run in the mounted folder.
    const testing::Small_Disk disk = testing::Small_Disk_For_This_Test(Disk_Bytes);
    if (!disk.cannot_mount.isEmpty()) GTEST_SKIP() << disk.cannot_mount.toStdString();
    if (disk.folder.isEmpty()) return;  // the child ran it, on a disk of its own

    QWidget main_window;
    Answering_Dialogs dialogs;
    const Weather_Log older = testing::Sample_Campaign(1, 20).Log;
    const QByteArray old_csv = Log_Csv(Log_Table_Model(older));
    const qint64 block = testing::Block_Bytes(disk.folder);
    const QString filler = disk.folder + "/filler";

    const struct Scenario {
        const char* name;
        QString target;
        bool old_file_at_target;
    } scenarios[] = {
        {"the first export", disk.folder + "/weather-log.csv", false},
        {"an export over an earlier one", disk.folder + "/earlier.csv", true},
    };
    // Logs whose CSV is below and above the 16 KiB that QFileDevice buffers.
    for (const int days : {60, 300}) {
        const Weather_Log log = testing::Sample_Campaign(2, days).Log;
        Log_Window window(log, main_window, dialogs);
        const QByteArray new_csv = Log_Csv(window.Model());
        // Rounds the CSV up to whole blocks, which is how the disk hands out space: 5000 bytes in
        // blocks of 4096 give (5000 + 4095) / 4096 * 4096 = 8192.
        const qint64 fits = (new_csv.size() + block - 1) / block * block;
        // These levels lie at and next to the CSV's own size and its size in blocks, where failure
        // turns into success. The loop below adds 0 and the whole blocks under that size.
        std::vector<qint64> levels{1, block - 1, new_csv.size() - 1, new_csv.size(), fits - 1, fits, fits + 1,
                                   fits + block};
        for (qint64 level = 0; level < fits; level += block) levels.push_back(level);

        for (const Scenario& scenario : scenarios) {
            for (const qint64 level : levels) {
                SCOPED_TRACE(::testing::Message() << scenario.name << ", " << new_csv.size() << " bytes of CSV, "
                                                  << level << " bytes free");
                ASSERT_NO_FATAL_FAILURE(testing::Empty_Folder(disk.folder));
                if (scenario.old_file_at_target) {
                    // The file closes at the end of this block, so its buffered bytes are on the
                    // disk before the filler takes up the rest.
                    QFile file(scenario.target);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    ASSERT_EQ(file.write(old_csv), old_csv.size());
                }
                // Filling comes after the earlier export is written, so level is what is free
                // beside the old file. The new file has to fit there while the old one still
                // exists.
                ASSERT_NO_FATAL_FAILURE(testing::Fill_Disk(filler, level));
                dialogs.path = scenario.target;
                dialogs.refusals.clear();

                window.Export_Csv();

                // Hidden and system entries are listed too, so a leftover under a dotted name
                // would show.
                QStringList left = QDir(disk.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
                left.removeAll("filler");
                if (dialogs.refusals.isEmpty()) {
                    // With fits at 8192, 8191 free bytes hold just one whole block of 4096, so
                    // that export must fail.
                    EXPECT_GE(level, fits) << "an export that did not fit succeeded";
                    EXPECT_EQ(Read_All(scenario.target), new_csv);
                } else {
                    EXPECT_LT(level, fits) << "an export that fits failed";
                    // Comparing the whole list also checks that the refusal was shown once. The
                    // text names the file without its folder.
                    EXPECT_EQ(dialogs.refusals, QStringList{QStringLiteral("The log could not be written to %1: "
                                                                           "The disk is full.")
                                                                .arg(QFileInfo(scenario.target).fileName())});
                    if (scenario.old_file_at_target) {
                        EXPECT_EQ(Read_All(scenario.target), old_csv) << "the earlier export changed";
                        EXPECT_EQ(left, QStringList{"earlier.csv"}) << "a failed export left its new file";
                    } else {
                        EXPECT_EQ(left, QStringList{}) << "a failed export left a file";
                    }
                }
            }
        }
    }
}

// Opening a pipe to write would wait for a reader that never comes; the
// export refuses it without opening it, and the pipe stays.
TEST(Csv_Export, Onto_a_pipe_is_refused_and_leaves_the_pipe)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("log.csv");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << std::strerror(errno);
    QWidget main_window;
    Answering_Dialogs dialogs;
    dialogs.path = pipe;
    const Weather_Log log = testing::Sample_Campaign(2, 10).Log;
    Log_Window window(log, main_window, dialogs);

    window.Export_Csv();

    EXPECT_EQ(dialogs.refusals,
              QStringList{"The log could not be written to log.csv: It is a pipe (FIFO), not a file; it is left as it is."});
    // lstat looks at the entry itself, so a link put in the pipe's place would show as a link.
    struct stat after {};
    ASSERT_EQ(lstat(QFile::encodeName(pipe).constData(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    // On Unix, QDir lists a FIFO only when QDir::System is among the filters.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"log.csv"});
}

#endif

} // namespace
} // namespace skyloom

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. With offscreen the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QWidget needs the application object, so it is built before the tests run.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
