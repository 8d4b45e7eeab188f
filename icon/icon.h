// The program's icon, the rain cloud, for the application and both windows.
#pragma once

#include <QIcon>

namespace skyloom {

// The 16 x 16 and 32 x 32 pictures in one icon. Needs a QGuiApplication.
QIcon Skyloom_Icon();

} // namespace skyloom
