// The one weather state of the program and the operations the main window
// runs on it: start-up, restart, season and terrain choice, and the daily
// drift of temperature, precipitation and wind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/random_source.h"
#include "model/tables.h"

namespace skyloom {

struct Model_State {
    std::int16_t Day_Count = 0;
    Weather_Triple Season_Mod;
    Weather_Triple Terrain_Mod;
    Weather_Triple Change_In;      // days left before each quantity's next change roll
    Weather_Triple Current_Value;  // before modifiers
    Terrain_Table_Type Terrain_Table{};
    Season_Table_Type Season_Table{};
    int Season_Row = 0;
    int Terrain_Row = 0;

    // Entry texts of the main window's six boxes. They are the user's to
    // edit and may disagree with the stored numbers until Apply.
    std::string Temp_SV, Precip_SV, Wind_SV;
    std::string Temp_CV, Precip_CV, Wind_CV;

    // Descriptor words.
    std::string Temperature_Val = "---";
    std::string Precipitation_Val = "---";
    std::string Wind_Val = "---";

    Random_Source Random;
};

// A quantity's Current Value text (Temp_SV ...), Change In text (Temp_CV
// ...) and descriptor word (Temperature_Val ...).
std::string& Value_Text(Model_State& state, Quantity q);
const std::string& Value_Text(const Model_State& state, Quantity q);
std::string& Countdown_Text(Model_State& state, Quantity q);
const std::string& Countdown_Text(const Model_State& state, Quantity q);
std::string& Descriptor_Word(Model_State& state, Quantity q);
const std::string& Descriptor_Word(const Model_State& state, Quantity q);

// Current value plus both copied modifiers, per quantity.
Weather_Triple Modified(const Model_State& state);

// The word for a Modified value on the quantity's scale.
std::string_view Scale_Word(Quantity q, std::int64_t modified);
std::string_view Temp_Word(std::int64_t modified);
std::string_view Precip_Word(std::int64_t modified);
std::string_view Wind_Word(std::int64_t modified);

// The change that a sum of three dice (3 to 18) makes to a current value.
int Drift_Table(int dice_sum);

int Roll_Die(Model_State& state);
void Start_Up(Model_State& state);
void Restart(Model_State& state);
void Select_Season(Model_State& state, int row);
void Select_Terrain(Model_State& state, int row);
void Next_Day(Model_State& state);
void Describe(Model_State& state);

} // namespace skyloom
