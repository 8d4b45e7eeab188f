// Counting the words a climate shows, year by seeded year.
#include "model/climate_survey.h"

#include <algorithm>
#include <string>

#include "model/state.h"

namespace skyloom {
namespace {

// Every bound of the three scales lies well inside this range.
constexpr int Probe_Low = -1000;
constexpr int Probe_High = 1000;

// Walks the probe range upwards and keeps a word whenever it differs from the last one kept, so
// the list runs from the lowest value up. This relies on each word covering one unbroken run of
// values: a word that came back higher up would be listed twice. The list holds views, so the text
// behind word_for must outlive it.
Word_List Words_Of(std::string_view (*word_for)(std::int64_t))
{
    Word_List words;
    for (int value = Probe_Low; value <= Probe_High; ++value) {
        const std::string_view word = word_for(value);
        if (words.empty() || words.back() != word) words.push_back(word);
    }
    return words;
}

// A word that is not in the list gives words.size(), one past the last index, which Share tests
// for.
std::size_t Index_Of(const Word_List& words, std::string_view word)
{
    return static_cast<std::size_t>(std::find(words.begin(), words.end(), word) - words.begin());
}

// Both vectors must have the same length; they do because the Word_Counts constructor sizes them
// from the same scales.
void Add(std::vector<std::uint64_t>& into, const std::vector<std::uint64_t>& from)
{
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
}

// The words Next_Day has just shown, one more day of each.
void Count_Day(const Model_State& state, const Scale_Word_Lists& scales, Word_Counts& counts)
{
    ++counts.Temp[Index_Of(scales.Temp, state.Temperature_Val)];
    ++counts.Precip[Index_Of(scales.Precip, state.Precipitation_Val)];
    ++counts.Wind[Index_Of(scales.Wind, state.Wind_Val)];
    ++counts.Days;
}

} // namespace

const Scale_Word_Lists& Scale_Words()
{
    // The 2001 probes of each scale run once, on the first call, so every Word_Counts can ask for
    // the sizes cheaply.
    static const Scale_Word_Lists scales = {Words_Of(Temp_Word), Words_Of(Precip_Word),
                                            Words_Of(Wind_Word)};
    return scales;
}

// All counters start at zero. The parentheses matter: braces would make a vector holding the size
// as its one element.
Word_Counts::Word_Counts()
    : Temp(Scale_Words().Temp.size()),
      Precip(Scale_Words().Precip.size()),
      Wind(Scale_Words().Wind.size())
{
}

Word_Counts& Word_Counts::operator+=(const Word_Counts& other)
{
    Add(Temp, other.Temp);
    Add(Precip, other.Precip);
    Add(Wind, other.Wind);
    Days += other.Days;
    return *this;
}

// With counts {10, 5, 15} over 30 days, asking for the second and third words gives 20 / 30, about
// 0.67. A word named twice is added twice.
double Share(const std::vector<std::uint64_t>& counts, const Word_List& scale, std::uint64_t days,
             std::initializer_list<std::string_view> words)
{
    // A survey of no years has no days, and dividing would give NaN.
    if (days == 0) return 0.0;
    std::uint64_t matching = 0;
    for (std::string_view word : words) {
        const std::size_t index = Index_Of(scale, word);
        if (index < counts.size()) matching += counts[index];
    }
    return static_cast<double>(matching) / static_cast<double>(days);
}

Word_Counts Climate_Survey::Terrain_Year(std::size_t terrain) const
{
    Word_Counts total;
    for (const Word_Counts& step : Counts[terrain]) total += step;
    return total;
}

Word_Counts Climate_Survey::Year() const
{
    Word_Counts total;
    for (std::size_t terrain = 0; terrain < Terrain_Rows; ++terrain) total += Terrain_Year(terrain);
    return total;
}

Word_Counts Climate_Survey::Winter() const
{
    Word_Counts total;
    for (const auto& terrain : Counts) {
        for (std::size_t step = 0; step < Winter_Steps; ++step) total += terrain[step];
    }
    return total;
}

Climate_Survey Survey_Climate(const Climate& climate, int years, std::uint64_t first_seed)
{
    const Scale_Word_Lists& scales = Scale_Words();
    Climate_Survey survey;
    for (std::size_t terrain = 0; terrain < Terrain_Rows; ++terrain) {
        for (int year = 0; year < years; ++year) {
            Model_State state;
            Start_Up(state);
            // The seed has to come before Restart, which rolls the countdowns from this random
            // source.
            state.Random.Seed(first_seed + static_cast<std::uint64_t>(year));
            Restart(state);
            // Committing changes only the tables; the selections that follow bring the new numbers
            // into the totals.
            Commit_Climate(state, climate);
            Select_Terrain(state, static_cast<int>(terrain));
            // The state is not reset between steps, so drift carries on from one season into the
            // next.
            for (std::size_t step = 0; step < Season_Rows; ++step) {
                Select_Season(state, static_cast<int>(step));
                for (int day = 0; day < Survey_Days_Per_Step; ++day) {
                    Next_Day(state);
                    Count_Day(state, scales, survey.Counts[terrain][step]);
                }
            }
        }
    }
    return survey;
}

Climate_Figures Figures_Of(const Climate_Survey& survey)
{
    const Scale_Word_Lists& scales = Scale_Words();
    const Word_Counts year = survey.Year();
    const Word_Counts winter = survey.Winter();
    Climate_Figures figures{};
    figures.Wet_Share = 1.0 - Share(year.Precip, scales.Precip, year.Days, {"None"});
    figures.Heavy_Share = Share(year.Precip, scales.Precip, year.Days, {"Heavy", "Extreme"});
    figures.Winter_Cold_Share =
        Share(winter.Temp, scales.Temp, winter.Days, {"Cold", "Very Cold", "Extremely Cold"});
    // One surveyed year is 10 terrains x 12 steps x 30 days = 3600 days, so a word needs about 36
    // of them to count.
    for (std::uint64_t days : year.Temp) {
        if (static_cast<double>(days) >= Common_Word_Share * static_cast<double>(year.Days)) {
            ++figures.Temp_Words;
        }
    }
    return figures;
}

} // namespace skyloom
