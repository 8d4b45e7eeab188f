// The campaign named on the command line (as a file manager starts the
// program for a file), opened once the main window is on screen.
#pragma once

#include <QString>
#include <QStringList>

namespace skyloom {

class Form1;

// The file named in `arguments` (the program's own name first), made
// absolute against the working directory; empty when none is named.
QString Campaign_Argument(const QStringList& arguments);

// Opens the campaign named in `arguments` in `window` as Open Campaign
// would, telling the reason in a box when it cannot, after the window's
// first paint so that start-up is not slowed. Gives the path it will open.
QString Open_At_Start(Form1& window, const QStringList& arguments);

} // namespace skyloom
