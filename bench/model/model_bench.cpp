// Timings of the model's per-click operations and of normalising typed text
// up to megabytes long. Printed only; nothing here is asserted.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "model/entries.h"
#include "model/numbers.h"
#include "model/state.h"

namespace {

using namespace skyloom;

Model_State Started()
{
    Model_State state;
    Start_Up(state);
    state.Random.Seed(42);
    return state;
}

// Every countdown is far from 0, so a day only counts down and describes.
void Next_Day_countdowns_running(benchmark::State& bench)
{
    Model_State state = Started();
    for (auto _ : bench) {
        state.Change_In = {50, 50, 50};
        Next_Day(state);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(Next_Day_countdowns_running);

// Every countdown is 0, so each day rolls twelve dice and moves three texts.
void Next_Day_all_rolling(benchmark::State& bench)
{
    Model_State state = Started();
    for (auto _ : bench) {
        state.Change_In = {0, 0, 0};
        Next_Day(state);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(Next_Day_all_rolling);

// Six typed entries of different kinds, committed at once.
void Apply_typed_entries(benchmark::State& bench)
{
    Model_State state = Started();
    for (auto _ : bench) {
        state.Temp_SV = "25.5";
        state.Precip_SV = "abc";
        state.Wind_SV = " 1 2 ";
        state.Temp_CV = "150";
        state.Precip_CV = "-0.4";
        state.Wind_CV = "3";
        Apply(state);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(Apply_typed_entries);

void Normalise_Entry_short(benchmark::State& bench)
{
    const std::string text = " -12.5abc";
    for (auto _ : bench) {
        Normalised_Entry entry = Normalise_Entry(text, Value_Low, Value_High);
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(Normalise_Entry_short);

// Long texts of three kinds: all digits (one huge number), digits split by
// blanks (which are removed first), and blanks only.
std::string Long_Text(std::int64_t kind, std::size_t size)
{
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        switch (kind) {
        case 0: text += static_cast<char>('1' + i % 9); break;
        case 1: text += i % 2 == 0 ? static_cast<char>('1' + i % 9) : ' '; break;
        default: text += ' '; break;
        }
    }
    return text;
}

void Normalise_Entry_1MB(benchmark::State& bench)
{
    const std::string text = Long_Text(bench.range(0), 1 << 20);
    for (auto _ : bench) {
        Normalised_Entry entry = Normalise_Entry(text, Value_Low, Value_High);
        benchmark::DoNotOptimize(entry);
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(Normalise_Entry_1MB)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same texts from 1 KB to 8 MB; the fitted complexity shows whether the
// time grows in proportion to the length.
void Normalise_Entry_by_length(benchmark::State& bench)
{
    const std::string text = Long_Text(1, static_cast<std::size_t>(bench.range(0)));
    for (auto _ : bench) {
        Normalised_Entry entry = Normalise_Entry(text, Value_Low, Value_High);
        benchmark::DoNotOptimize(entry);
    }
    bench.SetComplexityN(bench.range(0));
}
BENCHMARK(Normalise_Entry_by_length)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 8 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
