// The program's start on Windows: the desktop is always there, and Qt reads
// its fonts from Windows itself, with nothing to load ahead.
#include "ui/platform/program_start.h"

namespace skyloom {

bool Display_Available() { return true; }

std::jthread Start_Loading_Font_Configuration() { return {}; }

} // namespace skyloom
