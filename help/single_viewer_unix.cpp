// The single viewer on Unix: a socket in a folder that only this user can
// reach, spoken to only by processes of this user.
#include "help/single_viewer.h"
#include "help/single_viewer_p.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skyloom {

namespace {

// Nobody but this user can put anything in the folder, or read what is in
// it: it is this user's and open to no one else.
bool Is_Private(const struct stat& folder)
{
    return S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid() && (folder.st_mode & 0777) == 0700;
}

// Nobody but this user or root can swap the entries of the folder for others:
// it is not open to others for writing, or its sticky bit keeps each entry
// to its owner (as in /tmp).
bool Keeps_Its_Entries(const QString& folder)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    const bool owner_trusted = status.st_uid == ::geteuid() || status.st_uid == 0;
    return owner_trusted && ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0);
}

// The runtime folder of the login session, when it is usable: named by an
// absolute path and the user's own. The variable is the user's own setting,
// so a link there is followed and what it leads to is checked.
QString Session_Runtime_Dir()
{
    const QByteArray path = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (!path.startsWith('/') || ::stat(path.constData(), &status) != 0 || !Is_Private(status)) return {};
    return QFile::decodeName(path);
}

// A folder of this user's own under the temporary folder, made here if need
// be. Its name is in a shared folder, so whatever holds that name must prove
// to be this user's own folder: the link or folder of another user that
// squats it is never used. The name says whose it is, so no other user's
// viewer looks there.
QString Own_Temporary_Dir()
{
    // Qt gives no folder when TMPDIR names none; a relative name would be
    // taken from the working folder here and from the temporary folder by Qt.
    const QString parent = QDir::tempPath();
    if (!QDir::isAbsolutePath(parent) || !Keeps_Its_Entries(parent)) return {};
    const QString path = QDir(parent).filePath(QStringLiteral("skyloom-%1").arg(::geteuid()));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0 || !Is_Private(status)) return {};
    return path;
}

} // namespace

QString Viewer_Runtime_Dir()
{
    // Qt's own fallback for a missing runtime folder is a name in the
    // temporary folder that another user may hold; it is not used.
    const QString session = Session_Runtime_Dir();
    return session.isEmpty() ? Own_Temporary_Dir() : session;
}

QString Server_Name_In(const QDir& dir, const QString& name) { return dir.filePath(name); }

bool Peer_Is_This_User(const QLocalSocket& socket)
{
    const auto fd = static_cast<int>(socket.socketDescriptor());
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
    return peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

// A viewer raises its own window when asked; nothing needs allowing.
void Let_Running_Viewer_Take_Foreground() {}

} // namespace skyloom
