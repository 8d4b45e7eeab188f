// Timings of campaign files and of advancing many days: saving and opening
// a ten-year campaign, advancing a year, what undo steps cost in memory, and
// saving the largest log beside dd writing and syncing the same bytes.
// Printed only; nothing here is asserted.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "campaign/campaign_file.h"
#include "model/history.h"
#include "tests/campaign/campaign_samples.h"

namespace {

using namespace skyloom;

constexpr int Ten_Years = 3650;

const Campaign& Ten_Year_Campaign()
{
    static const Campaign campaign = testing::Sample_Campaign(42, Ten_Years);
    return campaign;
}

// To a real file: the new file written whole and synced, then renamed.
void Save_ten_years(benchmark::State& bench)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ten-years.json");
    const Campaign& campaign = Ten_Year_Campaign();
    for (auto _ : bench) {
        if (Save_Campaign(campaign, path)) bench.SkipWithError("save failed");
    }
    bench.counters["log_days"] = static_cast<double>(campaign.Log.Size());
    bench.counters["file_bytes"] = static_cast<double>(Campaign_Json(campaign).size());
}
BENCHMARK(Save_ten_years)->Unit(benchmark::kMillisecond);

void Open_ten_years(benchmark::State& bench)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ten-years.json");
    if (Save_Campaign(Ten_Year_Campaign(), path)) bench.SkipWithError("save failed");
    for (auto _ : bench) {
        Campaign_Reading reading = Open_Campaign(path);
        if (!reading.campaign) bench.SkipWithError("open failed");
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(Open_ten_years)->Unit(benchmark::kMillisecond);

// The two halves of opening and saving without the file system.
void Json_of_ten_years(benchmark::State& bench)
{
    for (auto _ : bench) {
        QByteArray text = Campaign_Json(Ten_Year_Campaign());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(Json_of_ten_years)->Unit(benchmark::kMillisecond);

void Read_ten_years(benchmark::State& bench)
{
    const QByteArray text = Campaign_Json(Ten_Year_Campaign());
    for (auto _ : bench) {
        Campaign_Reading reading = Read_Campaign_Json(text);
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(Read_ten_years)->Unit(benchmark::kMillisecond);

// The model's part of "Advance 365 days", as the window runs it: one undo
// step around the advance, each day recorded in the log.
void Advance_365_days(benchmark::State& bench)
{
    Campaign campaign = Ten_Year_Campaign();
    History history;
    for (auto _ : bench) {
        Run_Step(history, campaign.State, campaign.Log, "Advance 365 Days",
                 [](Model_State& state, Weather_Log& log) { Advance_Days(state, log, 365); });
        bench.PauseTiming();
        if (campaign.Log.Size() > 20'000) campaign = Ten_Year_Campaign();
        bench.ResumeTiming();
    }
}
BENCHMARK(Advance_365_days)->Unit(benchmark::kMicrosecond);

// Undo after a ten-year log: one step cuts and restores the log's tail.
void Undo_redo_365_days_of_ten_years(benchmark::State& bench)
{
    Campaign campaign = Ten_Year_Campaign();
    History history;
    Run_Step(history, campaign.State, campaign.Log, "Advance 365 Days",
             [](Model_State& state, Weather_Log& log) { Advance_Days(state, log, 365); });
    for (auto _ : bench) {
        history.Undo(campaign.State, campaign.Log);
        history.Redo(campaign.State, campaign.Log);
    }
}
BENCHMARK(Undo_redo_365_days_of_ten_years)->Unit(benchmark::kMicrosecond);

// What an undo step costs against a copy of the log in every step.
void Print_memory()
{
    const Campaign& campaign = Ten_Year_Campaign();
    std::size_t log_bytes = 0;
    for (const Log_Entry& entry : campaign.Log) {
        log_bytes += sizeof entry;
        for (const std::string* word : {&entry.Temperature_Val, &entry.Precipitation_Val, &entry.Wind_Val}) {
            if (word->capacity() > 15) log_bytes += word->capacity() + 1;
        }
    }
    std::printf("Model_State: %zu bytes; Log_Entry: %zu bytes; ten-year log (%zu days): %zu bytes\n",
                sizeof(Model_State), sizeof(Log_Entry), campaign.Log.Size(), log_bytes);
    std::printf("100 undo steps: %zu bytes of states (log kept once); a log copy per step would add %zu bytes\n",
                100 * sizeof(Model_State), 100 * log_bytes);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor of a save: `dd conv=fsync` copying the same bytes to a new file in
// the same folder, timed as dd reports it (so the start of the process is not
// counted against dd). Rounds alternate, so both see the same disk.
void Print_save_beside_dd()
{
    const Campaign campaign = testing::Sample_Campaign(42, static_cast<int>(Weather_Log::Max_Entries));
    QTemporaryDir dir;
    const QString path = dir.filePath("largest.json");
    const QString copy = dir.filePath("dd-copy.json");
    const QByteArray bytes = Campaign_Json(campaign);
    {
        QFile file(dir.filePath("source.json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return;
    }
    if (Save_Campaign(campaign, path)) return;  // the first save makes the file; the rest replace it
    const QRegularExpression dd_seconds(QStringLiteral(R"(copied, ([0-9.,e-]+) s)"));
    std::vector<double> save_ms, dd_ms, json_ms;
    for (int round = 0; round < 11; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray text = Campaign_Json(campaign);
        const auto made = std::chrono::steady_clock::now();
        if (Save_Campaign(campaign, path)) return;
        const auto saved = std::chrono::steady_clock::now();
        json_ms.push_back(std::chrono::duration<double, std::milli>(made - start).count());
        save_ms.push_back(std::chrono::duration<double, std::milli>(saved - made).count());

        QFile::remove(copy);
        QProcess dd;
        dd.start(QStringLiteral("dd"), {"if=" + dir.filePath("source.json"), "of=" + copy, "bs=1M", "conv=fsync"});
        if (!dd.waitForFinished(60'000) || dd.exitCode() != 0) {
            std::printf("dd did not run: %s\n", qPrintable(dd.errorString()));
            return;
        }
        const auto match = dd_seconds.match(QString::fromLocal8Bit(dd.readAllStandardError()));
        if (!match.hasMatch()) return;
        dd_ms.push_back(match.captured(1).replace(u',', u'.').toDouble() * 1000.0);
    }
    const double save = Median(save_ms), floor = Median(dd_ms);
    std::printf("largest campaign (%zu log days, %lld bytes), median of %zu rounds:\n", campaign.Log.Size(),
                static_cast<long long>(bytes.size()), save_ms.size());
    std::printf("  Save_Campaign (Save, and each write of a kept file) %.1f ms (its text alone %.1f ms); dd conv=fsync of the same bytes %.1f ms; "
                "save / dd = %.1f\n",
                save, Median(json_ms), floor, save / floor);
}

} // namespace

int main(int argc, char** argv)
{
    Print_memory();
    Print_save_beside_dd();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
