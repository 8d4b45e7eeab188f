// What the monkey expects of each event, written down apart from the
// windows and the model: which operation an event runs, which controls of
// the main window it then writes in which order, and the word each scale
// gives a Modified total.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>
#include <string_view>

namespace skyloom::monkey {

enum class Action {
    Nothing,         // a click or key that must change nothing
    Typing,          // text typed or pasted into one box: changes only that box
    Select_Season,
    Select_Terrain,
    Next_Day,
    Apply,
    Restart,
    Edit_Values,
    Main_Help,
    Ok,
    Cancel,
    Close_Box,
    Edit_Help,
};

std::string_view Action_Name(Action action);

// The main window's controls that the event writes, in order. For Next Day
// a Current Value box is written only where the day changed its entry text.
QStringList Expected_Writes(Action action, const std::array<bool, 3>& current_value_changed = {});

// The push buttons of each window by their control names.
Action Main_Button_Action(QStringView name);
Action Edit_Button_Action(QStringView name);

// The scales' words.
std::string_view Expected_Temp_Word(std::int64_t modified);
std::string_view Expected_Precip_Word(std::int64_t modified);
std::string_view Expected_Wind_Word(std::int64_t modified);

} // namespace skyloom::monkey
