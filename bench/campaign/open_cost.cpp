// What opening a campaign of a full log costs, beside what Python's
// json.load takes on the same file in the same run: the time of
// Open_Campaign, and how far the heap and the resident set stand above a
// fresh start once the file is open. Each open runs in a fresh process of
// this program, so that nothing from writing the file or from an earlier
// open is counted. Printed only; nothing here is asserted.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <malloc.h>

#include "campaign/campaign_file.h"
#include "tests/campaign/campaign_samples.h"
#include "tests/campaign/largest_campaign.h"

namespace {

using namespace skyloom;

struct Memory {
    double heap_in_use_mb;  // what malloc has handed out and not had back
    double heap_held_mb;    // the address space malloc holds, in use or not
    double resident_mb;     // the process's resident set
};

Memory Now()
{
    const struct mallinfo2 info = mallinfo2();
    double resident_kb = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) resident_kb = line.mid(6).trimmed().split(' ').first().toDouble();
        }
    }
    constexpr double Mb = 1024.0 * 1024.0;
    return {static_cast<double>(info.uordblks + info.hblkhd) / Mb,
            static_cast<double>(info.arena + info.hblkhd) / Mb, resident_kb / 1024.0};
}

// One open in this fresh process: prints "ms trim_ms in_use held resident".
int Open_Once(const QString& path)
{
    const Memory before = Now();
    const auto start = std::chrono::steady_clock::now();
    const Campaign_Reading reading = Open_Campaign(path);
    const auto stop = std::chrono::steady_clock::now();
    // Open_Campaign frees the parsed document and hands its pages back on
    // a thread of its own; what stays is measured once the resident set
    // has stopped falling.
    Memory after = Now();
    for (int steady = 0; steady < 10;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const Memory now = Now();
        steady = now.resident_mb < after.resident_mb ? 0 : steady + 1;
        after = now;
    }
    const auto handed_back = std::chrono::steady_clock::now() - std::chrono::milliseconds(50);
    if (!reading.campaign) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(reading.error));
        return 1;
    }
    std::printf("%.2f %.2f %.1f %.1f %.1f\n", std::chrono::duration<double, std::milli>(stop - start).count(),
                std::chrono::duration<double, std::milli>(handed_back - stop).count(), after.heap_in_use_mb - before.heap_in_use_mb, after.heap_held_mb - before.heap_held_mb,
                after.resident_mb - before.resident_mb);
    return 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

std::vector<double> Numbers_Of(const QByteArray& line)
{
    std::vector<double> numbers;
    for (const QByteArray& word : line.trimmed().split(' ')) numbers.push_back(word.toDouble());
    return numbers;
}

QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    return process.readAllStandardOutput();
}

// Python reads the same file, timed inside Python so that its start-up is
// not counted, as this program's own is not.
const char Python_Timing[] =
    "import json, sys, time\n"
    "start = time.perf_counter()\n"
    "with open(sys.argv[1], 'rb') as f: json.load(f)\n"
    "print('%.2f' % ((time.perf_counter() - start) * 1000))\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--open") return Open_Once(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // Every part at its longest (a full log of the longest words and totals,
    // and every box text at its longest in escapes), and a full log played
    // day by day with ordinary texts.
    struct File {
        const char* name;
        Campaign campaign;
    };
    const File files[] = {
        {"largest campaign", testing::Largest_Campaign()},
        {"full log played day by day", testing::Sample_Campaign(42, static_cast<int>(Weather_Log::Max_Entries))},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("campaign.json"));
    for (const File& file : files) {
        if (const auto error = Save_Campaign(file.campaign, path)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(*error));
            return 1;
        }
        const qint64 size = QFile(path).size();
        std::vector<double> open_ms, trim_ms, in_use, held, resident, python_ms;
        for (int round = 0; round < rounds; ++round) {
            const std::vector<double> figures =
                Numbers_Of(Run(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), path}));
            if (figures.size() != 5) return 1;
            open_ms.push_back(figures[0]);
            trim_ms.push_back(figures[1]);
            in_use.push_back(figures[2]);
            held.push_back(figures[3]);
            resident.push_back(figures[4]);
            python_ms.push_back(Numbers_Of(
                Run(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(Python_Timing), path}))[0]);
        }
        std::printf("%s: %lld bytes, %zu log days; median of %d rounds, each open in a fresh process\n", file.name,
                    static_cast<long long>(size), file.campaign.Log.Size(), rounds);
        std::printf("  Open_Campaign      %7.1f ms, then memory handed back on another thread within %.0f ms\n",
                    Median(open_ms), Median(trim_ms));
        std::printf("  python3 json.load  %7.1f ms\n", Median(python_ms));
        std::printf("  above a fresh start once open: heap in use %.1f MB, heap held %.1f MB, resident %.1f MB\n",
                    Median(in_use), Median(held), Median(resident));
    }
    return 0;
}
