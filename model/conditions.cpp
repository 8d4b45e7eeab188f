// The table of named conditions and the reading of a day against it.
//
// One point of a temperature total reads as one degree Celsius (see
// model/units.h), so 0 is the freezing point: "Cool" and colder days freeze,
// freezing rain falls in the few degrees just below it, and snow that a gale
// drives below that is a blizzard. Precipitation
// and wind totals of 16 to 20 are the top of the "None" band: air damp
// enough for fog, or a breath of wind short of a breeze.
#include "model/conditions.h"

#include <algorithm>
#include <array>

#include "model/climate_survey.h"

namespace skyloom {
namespace {

// The lists from here to the table have static storage because the table's spans point into them
// without copying. Words are matched by exact equality, so a misspelt one compiles and then simply
// never matches.
constexpr std::string_view Freezing_Words[] = {"Cool", "Cold", "Very Cold", "Extremely Cold"};
constexpr std::string_view Thawed_Words[] = {"Moderate", "Warm", "Hot", "Very Hot"};
constexpr std::string_view Hot_Words[] = {"Hot", "Very Hot"};
constexpr std::string_view Bitter_Words[] = {"Very Cold", "Extremely Cold"};
// A list of one word, since a rule takes a span of words rather than a single word.
constexpr std::string_view Cool_Word[] = {"Cool"};

constexpr std::string_view No_Precip[] = {"None"};
constexpr std::string_view Light_Precip[] = {"Slight", "Fair"};
constexpr std::string_view Any_Precip[] = {"Slight", "Fair", "Heavy", "Extreme"};
constexpr std::string_view Heavy_Precip[] = {"Heavy", "Extreme"};

constexpr std::string_view No_Wind[] = {"None"};
// Includes both gale words, so a thawed day of heavy rain in a gale always counts as a storm; a
// "Fair" wind makes a storm but no gale.
constexpr std::string_view Brisk_Wind[] = {"Fair", "Strong", "Extreme"};
constexpr std::string_view Gale_Wind[] = {"Strong", "Extreme"};

// These lists hold Ids from the table, not Names. An Id that matches no row suppresses nothing,
// and both conditions would then be named.
constexpr std::string_view Not_For_Blizzard_Or_Freezing_Rain[] = {"blizzard", "freezing-rain"};
constexpr std::string_view Not_For_Blizzard_Or_Storm[] = {"blizzard", "storm"};
constexpr std::string_view Not_For_Storm[] = {"storm"};
constexpr std::string_view Not_For_Fog[] = {"fog"};

// Passes any word and any total, but Shows still refuses a day whose words are not all on their
// scales.
constexpr Quantity_Rule Any{};

// Row order is the order in which a day's conditions are listed; it does not decide which one
// stands in for another. The size must equal the number of rows: a spare slot would hold empty
// rules, which every described day meets. With slight precipitation and a strong wind, a "Cool"
// total of -5 is a blizzard, while -4 gives gale and freezing rain instead.
constexpr std::array<Condition, 10> Table = {{
    {"blizzard", "Blizzard",
     {Freezing_Words, {std::numeric_limits<std::int64_t>::min(), -5}}, {Any_Precip, {}}, {Gale_Wind, {}},
     {},
     "A quarter of the usual pace at best; tracks fill within the hour and losing the way is likely.",
     "A few paces; landmarks and the sun are gone.",
     "Deadly without shelter: dig in, wall off the wind, and keep a fire or share warmth all night."},
    {"storm", "Storm",
     {Thawed_Words, {}}, {Heavy_Precip, {}}, {Brisk_Wind, {}},
     {},
     "Half pace on roads and less off them; fords rise and small boats stay ashore.",
     "Short and broken by sheets of rain; lightning shows the land for a moment.",
     "Tents strain and fires drown; seek a cave, a barn or the lee of a hill."},
    {"gale", "Gale",
     Any, Any, {Gale_Wind, {}},
     Not_For_Blizzard_Or_Storm,
     "Slow going into the wind and skittish mounts; sailing is perilous and fliers stay grounded.",
     "Clear unless dust or spray blows; shouts are lost beyond a few paces.",
     "Pegs pull and canvas tears; pitch low in the lee of rocks or trees and guard the fire's sparks."},
    {"freezing-rain", "Freezing Rain",
     {Cool_Word, {-4, -1}}, {Light_Precip, {}}, Any,
     {},
     "Roads and rock glaze with ice: half pace, with falls for the careless and care for mounts.",
     "Fair, dimmed by drizzle.",
     "Gear ices over and dry wood is scarce; a fire is worth the effort."},
    {"snowfall", "Snowfall",
     {Freezing_Words, {}}, {Any_Precip, {}}, Any,
     Not_For_Blizzard_Or_Freezing_Rain,
     "Three-quarter pace on known roads, half through fresh drifts; tracks are easy to follow.",
     "Softened and grey; distant things fade.",
     "Cold but quiet: clear the snow, raise bedding off the ground and keep boots dry."},
    {"downpour", "Downpour",
     {Thawed_Words, {}}, {Heavy_Precip, {}}, Any,
     Not_For_Storm,
     "Mud and swollen streams: three-quarter pace on roads, half off them.",
     "Short in the rain, and its noise hides footsteps.",
     "Low camps flood: pitch on high ground and keep the fire under cover."},
    {"heat-wave", "Heat Wave",
     {Hot_Words, {}}, Any, Any,
     {},
     "March at dawn and dusk: midday travel tires people and mounts and doubles the water needed.",
     "Haze and shimmer in the distance.",
     "Shade and water first; armour is a burden and wildfires catch easily."},
    {"bitter-cold", "Bitter Cold",
     {Bitter_Words, {}}, Any, Any,
     {},
     "Short stages between shelters; frostbite takes the unprepared and water freezes in the skins.",
     "Clear and sharp while the air is still.",
     "A fire all night or a warm shelter, or risk not waking."},
    {"fog", "Fog",
     {{}, {-10, 15}}, {No_Precip, {16, 20}}, {No_Wind, {std::numeric_limits<std::int64_t>::min(), 10}},
     {},
     "Easy to lose the way off the road; only close landmarks or a guide keep it.",
     "A stone's throw or less; ambushes come easily.",
     "Damp and chill; sounds carry strangely and watches see little."},
    {"calm", "Calm",
     Any, {No_Precip, {}}, {No_Wind, {std::numeric_limits<std::int64_t>::min(), 10}},
     Not_For_Fog,
     "Good going on land; sailing ships lie becalmed and must row or wait.",
     "Clear; smoke rises straight and shows a camp from afar.",
     "Easy pitching; sound carries far at night, so keep voices and fires low."},
}};

// False for an empty list, so a condition with an empty Unless is never left out.
bool Has(std::span<const std::string_view> words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Word and total must both pass. The empty list is tested first because Has would reject every
// word against it.
bool Meets(const Quantity_Rule& rule, std::string_view word, std::int64_t total)
{
    return (rule.Words.empty() || Has(rule.Words, word)) && total >= rule.Totals.Low &&
           total <= rule.Totals.High;
}

// Guards the rules that accept any word: without it, a day with "Hot" but "---" for wind would
// still show a heat wave.
bool Described(const Log_Entry& day)
{
    const Scale_Word_Lists& scales = Scale_Words();
    const auto on = [](const Word_List& scale, std::string_view word) {
        return std::find(scale.begin(), scale.end(), word) != scale.end();
    };
    return on(scales.Temp, day.Temperature_Val) && on(scales.Precip, day.Precipitation_Val) &&
           on(scales.Wind, day.Wind_Val);
}

} // namespace

std::span<const Condition> Conditions() { return Table; }

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// deleted.
const Condition* Find_Condition(std::string_view id)
{
    for (const Condition& condition : Table) {
        if (condition.Id == id) return &condition;
    }
    return nullptr;
}

// Unless is not consulted here, so a blizzard day also shows snowfall and gale; Conditions_On
// drops those.
bool Shows(const Condition& condition, const Log_Entry& day)
{
    return Described(day) && Meets(condition.Temp, day.Temperature_Val, day.Modified.Temp) &&
           Meets(condition.Precip, day.Precipitation_Val, day.Modified.Precip) &&
           Meets(condition.Wind, day.Wind_Val, day.Modified.Wind);
}

// Works in two passes, because a condition can be displaced by one that stands later in the table,
// as a row's Unless may name any other. The result may be empty, for example at 18 degrees with
// precipitation 5 and wind 15, where the wind is too high for calm.
std::vector<const Condition*> Conditions_On(const Log_Entry& day)
{
    std::vector<const Condition*> shown;
    for (const Condition& condition : Table) {
        if (Shows(condition, day)) shown.push_back(&condition);
    }
    // Checks against everything shown, not just what has been kept, so a condition that is itself
    // left out still displaces others. At -8 with slight precipitation and a strong wind,
    // blizzard, gale and snowfall show and only blizzard is named.
    std::vector<const Condition*> named;
    for (const Condition* condition : shown) {
        const bool stood_in_for = std::any_of(shown.begin(), shown.end(), [&](const Condition* other) {
            return Has(condition->Unless, other->Id);
        });
        if (!stood_in_for) named.push_back(condition);
    }
    return named;
}

// The entry is a temporary, but the returned pointers lead into the table and outlive it. The
// cause passed here has no effect on the result, as the rules read only words and modified totals.
std::vector<const Condition*> Conditions_On(const Model_State& state)
{
    return Conditions_On(Entry_Of(state, Log_Cause::Next_Day));
}

} // namespace skyloom
