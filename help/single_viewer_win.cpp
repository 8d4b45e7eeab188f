// The single viewer on Windows: a named pipe, with the lock file in the
// user's temporary folder (Qt's runtime location there is the home folder
// itself). The pipe's access is this user's only (Viewer_Server asks Qt for
// that); pipe names are not kept in a folder, so another user can still make
// a pipe of the same name first, and each end checks whose the other is.
#include "help/single_viewer.h"
#include "help/single_viewer_p.h"

#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>
#include <vector>

#include <windows.h>

namespace skyloom {

namespace {

// The user a process runs as, or nothing when it cannot be read (as for a
// process of another user, which may not be opened).
std::vector<char> User_Of(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    const std::unique_ptr<void, decltype(&CloseHandle)> closer(token, &CloseHandle);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
    return user;
}

bool Is_This_User(DWORD process_id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (process == nullptr) return false;
    const std::unique_ptr<void, decltype(&CloseHandle)> closer(process, &CloseHandle);
    const std::vector<char> peer = User_Of(process);
    const std::vector<char> self = User_Of(GetCurrentProcess());
    if (peer.empty() || self.empty()) return false;
    return EqualSid(reinterpret_cast<const TOKEN_USER*>(peer.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(self.data())->User.Sid) != FALSE;
}

} // namespace

QString Viewer_Runtime_Dir() { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); }

QString Server_Name_In(const QDir&, const QString& name) { return name; }

bool Peer_Is_This_User(const QLocalSocket& socket)
{
    const auto pipe = reinterpret_cast<HANDLE>(socket.socketDescriptor());
    // The server's end of a pipe was made by CreateNamedPipe, the client's
    // by CreateFile: each end asks for the process at the other.
    DWORD flags = 0;
    if (!GetNamedPipeInfo(pipe, &flags, nullptr, nullptr, nullptr)) return false;
    DWORD peer = 0;
    const bool known = (flags & PIPE_SERVER_END) != 0 ? GetNamedPipeClientProcessId(pipe, &peer)
                                                      : GetNamedPipeServerProcessId(pipe, &peer);
    return known && Is_This_User(peer);
}

void Let_Running_Viewer_Take_Foreground()
{
    // Windows lets the viewer take the foreground only if the process the
    // user is working in allows it; that is this one, started by the click.
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace skyloom
