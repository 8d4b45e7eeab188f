// The parts of the single viewer that each platform does its own way
// (single_viewer_unix.cpp, single_viewer_win.cpp).
#pragma once

#include <QDir>
#include <QString>

class QLocalSocket;

namespace skyloom {

// The name a local server of that name listens at, for a lock file in dir: a
// socket in that folder on Unix, a named pipe (kept in no folder) on Windows.
QString Server_Name_In(const QDir& dir, const QString& name);

// Whether the process at the other end of the connection runs as this
// process's user: a viewer neither hands its request and token to another
// user's listener nor serves another user's request.
bool Peer_Is_This_User(const QLocalSocket& socket);

// Lets the viewer this process hands a context to come to the front.
void Let_Running_Viewer_Take_Foreground();

} // namespace skyloom
