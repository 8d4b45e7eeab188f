// The event table of the main window and the three scales, restated for
// the monkey's checks.
#include "tests/monkey/monkey_expect.h"

namespace skyloom::monkey {
namespace {

// Maps a button's name to an Action, an Action to the control names its run must write, in order,
// and a Modified total to its scale's word. The functions keep no state and depend on their
// arguments alone. The four lists below are the shared pieces of the write orders. Each runs
// temperature, precipitation, wind, and Next Day takes entries of two of them by index, so
// reordering one list changes what is expected.
const QStringList Totals = {"Temp_Mod", "Precip_Mod", "Wind_Mod"};
const QStringList Words = {"Temperature_Val", "Precipitation_Val", "Wind_Val"};
const QStringList Current_Values = {"Temp_SV", "Precip_SV", "Wind_SV"};
const QStringList Change_Ins = {"Temp_CV", "Precip_CV", "Wind_CV"};

// One step of a scale: the word holds for values strictly less than the bound.
struct Bound {
    std::int64_t below;
    std::string_view word;
};

// The first bound greater than the value wins, so a scale must list its bounds in ascending order.
// A value at or past the last bound gets above_all.
template <std::size_t N>
std::string_view Word(const Bound (&scale)[N], std::string_view above_all, std::int64_t value)
{
    for (const Bound& bound : scale) {
        if (value < bound.below) return bound.word;
    }
    return above_all;
}

} // namespace

std::string_view Action_Name(Action action)
{
    switch (action) {
    case Action::Nothing: return "nothing";
    case Action::Typing: return "typing";
    case Action::Select_Season: return "Select_Season";
    case Action::Select_Terrain: return "Select_Terrain";
    case Action::Next_Day: return "Next_Day";
    case Action::Apply: return "Apply";
    case Action::Restart: return "Restart";
    case Action::Edit_Values: return "Edit Values...";
    case Action::Main_Help: return "help context 1";
    case Action::Ok: return "OK (Commit_Tables)";
    case Action::Cancel: return "Cancel";
    case Action::Close_Box: return "close box";
    case Action::Edit_Help: return "help context 2";
    }
    // Each enumerator returns above; only a value outside the enumeration gets here.
    return "?";
}

QStringList Expected_Writes(Action action, const std::array<bool, 3>& current_value_changed)
{
    switch (action) {
    case Action::Select_Season:
    case Action::Select_Terrain:
        return Totals;
    case Action::Next_Day: {
        // The day counter advances with each day and is written first.
        QStringList writes = {"Day_Val"};
        // Flags {true, false, false} give Day_Val, Temp_SV, Temp_CV, Precip_CV, Wind_CV, then
        // totals and words.
        for (int q = 0; q < 3; ++q) {
            if (current_value_changed[static_cast<std::size_t>(q)]) writes << Current_Values.at(q);
            writes << Change_Ins.at(q);
        }
        return writes + Totals + Words;
    }
    case Action::Apply:
        return Current_Values + Change_Ins + Totals + Words;
    case Action::Restart:
        // Unlike Apply, Restart writes the words early and the totals last.
        return QStringList{"Day_Val"} + Words + Change_Ins + Current_Values + Totals;
    default:
        return {};
    }
}

Action Main_Button_Action(QStringView name)
{
    // Command1 and Command3 exist in both windows with other meanings, so the caller must choose
    // the table by window.
    if (name == u"Command1") return Action::Edit_Values;
    if (name == u"Command3") return Action::Apply;
    if (name == u"Command4") return Action::Next_Day;
    if (name == u"Command5") return Action::Restart;
    if (name == u"Command6") return Action::Main_Help;
    return Action::Nothing;
}

Action Edit_Button_Action(QStringView name)
{
    if (name == u"Command1") return Action::Ok;
    if (name == u"Command2") return Action::Cancel;
    if (name == u"Command3") return Action::Edit_Help;
    return Action::Nothing;
}

std::string_view Expected_Temp_Word(std::int64_t modified)
{
    // Bounds are exclusive: -31 is Extremely Cold, -30 already Very Cold, 0 Moderate and 46 Very
    // Hot.
    static constexpr Bound scale[] = {{-30, "Extremely Cold"}, {-25, "Very Cold"}, {-15, "Cold"}, {0, "Cool"},
                                      {21, "Moderate"},        {36, "Warm"},       {46, "Hot"}};
    return Word(scale, "Very Hot", modified);
}

std::string_view Expected_Precip_Word(std::int64_t modified)
{
    // 50 is still Heavy and 51 Extreme; negative totals fall under None.
    static constexpr Bound scale[] = {{21, "None"}, {36, "Slight"}, {46, "Fair"}, {51, "Heavy"}};
    return Word(scale, "Extreme", modified);
}

std::string_view Expected_Wind_Word(std::int64_t modified)
{
    static constexpr Bound scale[] = {{21, "None"}, {36, "Breeze"}, {46, "Fair"}, {51, "Strong"}};
    return Word(scale, "Extreme", modified);
}

} // namespace skyloom::monkey
