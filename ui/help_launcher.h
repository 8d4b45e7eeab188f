// Opening the help file at a context number. The windows hold a
// Help_Launcher and call it; tests hand them one that only records.
#pragma once

#include <memory>

namespace skyloom {

inline constexpr char Help_File_Name[] = "Skyloom.hlp";
inline constexpr int Main_Window_Help_Context = 1;
inline constexpr int Edit_Window_Help_Context = 2;

class Help_Launcher {
public:
    virtual ~Help_Launcher() = default;
    // Asks the help viewer for the topic of a context number. Checks neither
    // the file nor the viewer, and reports nothing.
    virtual void Show_Help(int context) = 0;
};

// The skyloom-help viewer beside the program, on every platform, started
// detached so that it outlives the program.
std::unique_ptr<Help_Launcher> Make_Platform_Help_Launcher();

} // namespace skyloom
