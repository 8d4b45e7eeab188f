// Files made to hurt the reader: shapes that are cheap to write and were
// once dear to read, each refused within a time that grows with its size
// alone; paths that are no regular file, refused without blocking; a file
// opened with too little memory; and the sizes that refusals name.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "campaign/campaign_file.h"
#include "campaign/human_size.h"
#include "campaign_samples.h"
#include "largest_campaign.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace skyloom {
namespace {

using namespace std::chrono_literals;

void Write_All(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// ---- Sizes in messages ---------------------------------------------------

TEST(Campaign_messages, Sizes_read_as_people_read_them)
{
    constexpr qint64 KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB;
    struct Case {
        qint64 bytes;
        Size_Rounding rounding;
        const char* want;
    };
    const Case cases[] = {
        {0, Size_Rounding::Nearest, "0 bytes"},
        {1, Size_Rounding::Nearest, "1 byte"},
        {1023, Size_Rounding::Nearest, "1023 bytes"},
        {1023, Size_Rounding::Up, "1023 bytes"},
        {KiB, Size_Rounding::Nearest, "1.0 KB"},
        {KiB + KiB / 2, Size_Rounding::Nearest, "1.5 KB"},
        {10 * KiB - 1, Size_Rounding::Nearest, "10 KB"},
        {MiB - 1, Size_Rounding::Nearest, "1.0 MB"},  // not "1024 KB"
        {15'471'317, Size_Rounding::Nearest, "15 MB"},
        {32 * MiB, Size_Rounding::Nearest, "32 MB"},
        {32 * MiB, Size_Rounding::Up, "32 MB"},
        {32 * MiB + 1, Size_Rounding::Nearest, "32 MB"},
        {32 * MiB + 1, Size_Rounding::Up, "33 MB"},
        {KiB + 1, Size_Rounding::Up, "1.1 KB"},
        {2 * GiB, Size_Rounding::Up, "2.0 GB"},
        {5 * GiB / 2, Size_Rounding::Nearest, "2.5 GB"},
        {3 * 1024 * GiB, Size_Rounding::Nearest, "3.0 TB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Human_Size(c.bytes, c.rounding), QString::fromLatin1(c.want));
    }
}

// ---- Hostile shapes at their sizes ---------------------------------------

QByteArray Good_Text()
{
    static const QByteArray text = Campaign_Json(testing::Sample_Campaign(9, 40));
    return text;
}

QByteArray Replaced(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = text.indexOf(from);
    return at < 0 ? QByteArray("replacement not found") : text.replace(at, from.size(), to);
}

QByteArray Repeated(const QByteArray& item, int count, const char* separator = ",")
{
    QByteArray all;
    all.reserve((item.size() + 1) * count);
    for (int i = 0; i < count; ++i) {
        if (i > 0) all += separator;
        all += item;
    }
    return all;
}

// The good campaign with `count` more keys at its top, all different, or
// with the first written again at the end.
QByteArray With_Keys(int count, bool repeat_first)
{
    QByteArray keys;
    for (int i = 0; i < count; ++i) keys += "    \"k" + QByteArray::number(i) + "\": 0,\n";
    if (repeat_first) keys += "    \"k0\": 0,\n";
    return Replaced(Good_Text(), "{\n", "{\n" + keys);
}

QByteArray With_Climate(const QByteArray& value)
{
    return Replaced(Good_Text(), "\"temperate\"", value);
}

// The good campaign with a log of `days` copies of its first day.
QByteArray With_Log_Days(int days)
{
    const QByteArray text = Good_Text();
    const qsizetype open = text.indexOf("\"log\": [\n") + 9;
    const qsizetype first_end = text.indexOf('\n', open);
    const qsizetype close = text.lastIndexOf("\n    ]");
    const QByteArray first = text.mid(open, first_end - open).chopped(1);  // without its comma
    return text.left(open) + Repeated(first, days, ",\n") + text.mid(close);
}

struct Shape {
    std::string_view name;
    std::function<QByteArray()> file;
    QString message;  // the whole refusal, or how it starts when it ends in "at byte "
};

const Shape Shapes[] = {
    {"many_keys_10k", [] { return With_Keys(10'000, false); }, "The campaign holds the unknown key \"k0\"."},
    {"many_keys_300k", [] { return With_Keys(300'000, false); }, "The campaign holds the unknown key \"k0\"."},
    {"many_keys_300k_first_repeated_last", [] { return With_Keys(300'000, true); },
     "The file names the key \"k0\" twice in one object."},
    {"deep_nesting_once", [] { return With_Climate(QByteArray(1000, '[') + QByteArray(1000, ']')); },
     "climate is not a text."},
    {"deep_nesting_4000_times", [] {
         return With_Climate("[" + Repeated(QByteArray(1000, '[') + QByteArray(1000, ']'), 4000) + "]");
     },
     "climate is not a text."},
    {"nesting_beyond_the_parser_1m", [] { return With_Climate(QByteArray(1'000'000, '[')); },
     "The file is damaged or cut short: too deeply nested document at byte "},
    {"nesting_beyond_the_parser_24m", [] { return With_Climate(QByteArray(24'000'000, '[')); },
     "The file is damaged or cut short: too deeply nested document at byte "},
    {"long_array_1m", [] { return With_Climate("[" + Repeated("0", 1'000'000) + "]"); }, "climate is not a text."},
    {"long_array_of_edit_values_4m", [] {
         return Replaced(Good_Text(), "\"edit_values\": [", "\"edit_values\": [" + Repeated("0", 4'000'000) + ",");
     },
     "edit_values holds 4000066 items, not 66."},
    {"long_string_64k", [] { return With_Climate('"' + QByteArray(65'536, 'z') + '"'); },
     "climate is 65536 characters long; at most 64 are kept."},
    {"long_string_24m", [] { return With_Climate('"' + QByteArray(24'000'000, 'z') + '"'); },
     "climate is 24000000 characters long; at most 64 are kept."},
    {"long_escaped_string_4m", [] {
         return Replaced(Good_Text(), "\"12abc\"", '"' + Repeated("\\u0001", 4'000'000, "") + '"');
     },
     "entries.wind_sv is 4000000 characters long; at most 4096 are kept."},
    {"long_string_ending_in_a_control_character", [] { return With_Climate('"' + QByteArray(8'000'000, 'z') + "\x01\""); },
     "The file is damaged: a text holds an unescaped control character (U+0001) at byte "},
    {"log_days_one_past_the_log", [] { return With_Log_Days(static_cast<int>(Weather_Log::Max_Entries) + 1); },
     "log holds 65537 items; at most 65536 are kept."},
    {"log_days_150k", [] { return With_Log_Days(150'000); }, "log holds 150000 items; at most 65536 are kept."},
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class Hostile_Shape : public ::testing::TestWithParam<Shape> {};

// Generous, so that a loaded machine or a sanitizer build stays inside it by
// far; a scan that compares each key with every earlier one overruns it
// even at a few hundred thousand keys.
std::chrono::milliseconds Time_Bound(qsizetype bytes)
{
    return 2'000ms + std::chrono::milliseconds(bytes / 1024);
}

TEST_P(Hostile_Shape, Is_refused_within_a_time_that_grows_with_its_size)
{
    const Shape& shape = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hostile.json"));
    const QByteArray bytes = shape.file();
    ASSERT_NE(bytes, "replacement not found");
    ASSERT_LE(bytes.size(), Max_Campaign_File_Bytes);
    Write_All(path, bytes);

    const auto start = std::chrono::steady_clock::now();
    const Campaign_Reading reading = Open_Campaign(path);
    const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%s: %s refused in %lld ms\n", std::string(shape.name).c_str(), qPrintable(Human_Size(bytes.size())),
                static_cast<long long>(taken.count()));

    EXPECT_FALSE(reading.campaign);
    if (shape.message.endsWith(QLatin1String("at byte "))) {
        EXPECT_TRUE(reading.error.startsWith(shape.message)) << reading.error.toStdString();
    } else {
        EXPECT_EQ(reading.error, shape.message);
    }
    EXPECT_LE(taken, Time_Bound(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Campaign_files, Hostile_Shape, ::testing::ValuesIn(Shapes),
                         [](const auto& each) { return std::string(each.param.name); });

#if defined(__linux__)

// ---- What is not a regular file ------------------------------------------

struct Not_A_File {
    std::string_view name;
    // Makes the thing at `path` in a fresh folder and gives the path to open.
    std::function<QString(const QString& path)> make;
    const char* kind;  // "named pipe", ...; empty for a file that opens
};

QString Make_Fifo(const QString& path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

QString Make_Link(const QString& target, const QString& path)
{
    return QFile::link(target, path) ? path : QString();
}

int Socket_At(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return -1;
    std::copy(name.begin(), name.end(), address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

const Not_A_File Not_Files[] = {
    {"named_pipe", Make_Fifo, "named pipe"},
    {"link_to_a_named_pipe", [](const QString& path) { return Make_Link(Make_Fifo(path + ".fifo"), path); },
     "named pipe"},
    {"socket", [](const QString& path) { return Socket_At(path) >= 0 ? path : QString(); }, "socket"},
    {"device", [](const QString&) { return QStringLiteral("/dev/null"); }, "device"},
    {"endless_device", [](const QString&) { return QStringLiteral("/dev/zero"); }, "device"},
    {"link_to_a_device", [](const QString& path) { return Make_Link(QStringLiteral("/dev/zero"), path); }, "device"},
    {"link_to_a_campaign", [](const QString& path) {
         QFile file(path + ".real");
         if (!file.open(QIODevice::WriteOnly) || file.write(Good_Text()) != Good_Text().size()) return QString();
         file.close();
         return Make_Link(path + ".real", path);
     },
     ""},
};

void PrintTo(const Not_A_File& each, std::ostream* out) { *out << each.name; }

class Not_Regular : public ::testing::TestWithParam<Not_A_File> {};

TEST_P(Not_Regular, Is_refused_before_it_is_read_and_never_blocks)
{
    const Not_A_File& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = c.make(dir.filePath(QStringLiteral("campaign.json")));
    ASSERT_FALSE(path.isEmpty());

    std::future<Campaign_Reading> opening = std::async(std::launch::async, [&] { return Open_Campaign(path); });
    if (opening.wait_for(20s) != std::future_status::ready) {
        // Free the reader stuck in open() on a pipe, so the test can end.
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        ADD_FAILURE() << "opening " << path.toStdString() << " blocked";
    }
    const Campaign_Reading reading = opening.get();
    if (*c.kind == '\0') {
        EXPECT_TRUE(reading.campaign) << reading.error.toStdString();
        return;
    }
    EXPECT_FALSE(reading.campaign);
    EXPECT_EQ(reading.error, QStringLiteral("%1 is a %2, not a campaign file.").arg(path, QLatin1String(c.kind)));
}

INSTANTIATE_TEST_SUITE_P(Campaign_files, Not_Regular, ::testing::ValuesIn(Not_Files),
                         [](const auto& each) { return std::string(each.param.name); });

// ---- Too little memory ---------------------------------------------------

// The largest campaign opened by a helper whose address space is capped at a
// ladder of heights above what it holds at start: low rungs run out in
// reading, parsing or converting, high ones open it whole. On every rung
// the helper must end normally and either open the campaign or refuse it
// for want of memory.
TEST(Campaign_low_memory, Opening_refuses_for_want_of_memory_and_never_aborts)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any cap here allows";
#else
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("largest.json"));
    ASSERT_FALSE(Save_Campaign(testing::Largest_Campaign(), path));
    const QString refusal = QStringLiteral("refused: There is not enough memory to open %1.\n").arg(path);
    const QString opened = QStringLiteral("opened %1\n").arg(Weather_Log::Max_Entries);

    int refused = 0;
    for (int headroom_mib : {1, 8, 16, 24, 32, 48, 64, 96, 128, 192, 1024}) {
        SCOPED_TRACE(headroom_mib);
        QProcess helper;
        helper.start(QStringLiteral(SKYLOOM_OPEN_WITH_LITTLE_MEMORY), {path, QString::number(headroom_mib)});
        ASSERT_TRUE(helper.waitForFinished(60'000));
        const QString said = QString::fromUtf8(helper.readAllStandardOutput());
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << helper.readAllStandardError().toStdString();
        EXPECT_EQ(helper.exitCode(), 0);
        EXPECT_TRUE(said == refusal || said == opened) << said.toStdString();
        if (headroom_mib == 1024) {
            EXPECT_EQ(said, opened);
        }
        refused += said == refusal ? 1 : 0;
    }
    EXPECT_GT(refused, 0) << "no cap was low enough to run out of memory";
#endif
}

#endif

} // namespace
} // namespace skyloom
