// What the program's entry does before QApplication, in each platform's way.
#pragma once

#include <thread>

namespace skyloom {

// Without a display Qt would abort with a message about platform plugins;
// the program says what is missing instead. A Windows program always has its
// desktop.
bool Display_Available();

// Starts reading the font configuration on a thread of its own where Qt
// finds its fonts through fontconfig; an empty thread elsewhere. Joined
// before Qt asks for a font.
std::jthread Start_Loading_Font_Configuration();

} // namespace skyloom
