// File sizes as people read them in a message: "2.0 GB", "32 MB",
// "512 bytes". Units step by 1024, named KB, MB, GB and TB as file managers
// name them; one decimal below ten of a unit, whole numbers from ten up.
#pragma once

#include <QString>
#include <QtGlobal>

namespace skyloom {

enum class Size_Rounding {
    Nearest,
    Up,  // never below the size: a file over a limit never reads as the limit
};

QString Human_Size(qint64 bytes, Size_Rounding rounding = Size_Rounding::Nearest);

} // namespace skyloom
