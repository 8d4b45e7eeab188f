// Timings of campaign files and of advancing many days: saving and opening
// a ten-year campaign, advancing a year, and what undo steps cost in memory.
// Printed only; nothing here is asserted.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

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

// QSaveFile to a real file: the new file written whole, then renamed.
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

} // namespace

int main(int argc, char** argv)
{
    Print_memory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
