// One help viewer per user and help file, through a local socket.
#include "help/single_viewer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

#include "help/help_file.h"
#include "help/single_viewer_p.h"

namespace skyloom {

namespace {

// The request is two lines, the context and the activation token (empty
// when there is none); the answer is one line. A viewer from before the
// token sends the first line only, and reads the first line only.
constexpr qint64 Longest_Line = 256;
constexpr char Answer[] = "shown\n";
constexpr int Connect_Timeout_Ms = 1000;
constexpr int Answer_Timeout_Ms = 3000;
// Long enough for a viewer to connect or listen, short enough that a stuck
// one does not keep the user waiting for help.
constexpr int Lock_Timeout_Ms = 5000;
// How long a request's token line may lag behind its context line: both
// are written at once, so only a viewer that sends no token waits this long.
constexpr int Token_Timeout_Ms = 250;
// A viewer writes its whole request as soon as it is connected; a connection
// that has not brought one by then is not a viewer, or is a stuck one.
constexpr int Request_Timeout_Ms = 2000;
// Far more than the viewers that a user's clicks start at one moment, and
// far fewer than the file descriptors a process may have.
constexpr qsizetype Most_Connections = 64;

} // namespace

QString Viewer_Key(const QString& file_name, const QStringList& dirs)
{
    if (const std::optional<QString> path = Find_Help_File(file_name, dirs)) {
        const QString canonical = QFileInfo(*path).canonicalFilePath();
        if (!canonical.isEmpty()) return canonical;
    }
    return QStringLiteral("missing:%1:%2").arg(file_name, dirs.join(QLatin1Char('\n')));
}

Viewer_Address Viewer_Address_For(const QString& key, const QString& runtime_dir)
{
    // Never a name in a shared folder, which anyone could take first.
    if (runtime_dir.isEmpty()) return {};
    // The runtime folder belongs to the user, so its path in the hash keeps
    // apart the pipes of users sharing one machine on Windows, where pipe
    // names are not kept in a folder.
    const QByteArray digest =
        QCryptographicHash::hash((runtime_dir + QLatin1Char('\n') + key).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString name = QStringLiteral("skyloom-help-") + QString::fromLatin1(digest);
    const QDir dir(runtime_dir);
    return {Server_Name_In(dir, name), dir.filePath(name + QStringLiteral(".lock"))};
}

bool Forward_To_Running_Viewer(const QString& server_name, const QString& context,
                               const QString& activation_token)
{
    Let_Running_Viewer_Take_Foreground();
    QLocalSocket socket;
    socket.connectToServer(server_name);
    if (!socket.waitForConnected(Connect_Timeout_Ms)) return false;
    // The request carries the token that lets a window come forward.
    if (!Peer_Is_This_User(socket)) return false;
    socket.write(context.left(Longest_Line - 1).toUtf8() + '\n' +
                 activation_token.left(Longest_Line - 1).toUtf8() + '\n');
    if (!socket.waitForBytesWritten(Connect_Timeout_Ms)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(Answer_Timeout_Ms)) return false;
    }
    return socket.readLine(Longest_Line) == Answer;
}

Viewer_Server::Viewer_Server(std::function<void(const QString&, const QString&)> on_request, QObject* parent)
    : QObject(parent), on_request_(std::move(on_request))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &Viewer_Server::Accept);
}

bool Viewer_Server::Listen(const QString& server_name) { return server_.listen(server_name); }

void Viewer_Server::Accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Another user's process has no business here, whatever it sends.
        if (!Peer_Is_This_User(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Hold(socket);
    }
}

void Viewer_Server::Hold(QLocalSocket* socket)
{
    // The newest connection is the likeliest to be a viewer started by a
    // Help click just now, the oldest the one that has waited longest in
    // vain: room is made at the old end, so the click is always heard.
    held_.removeIf([](const QPointer<QLocalSocket>& held) {
        return held.isNull() || held->state() == QLocalSocket::UnconnectedState;
    });
    while (held_.size() >= Most_Connections) {
        const QPointer<QLocalSocket> oldest = held_.takeFirst();
        oldest->abort();
        oldest->deleteLater();
    }
    held_.append(socket);

    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto context = std::make_shared<std::optional<QString>>();
    auto served = std::make_shared<bool>(false);
    QTimer::singleShot(Request_Timeout_Ms, socket, [socket, served] {
        if (!*served) socket->abort();
    });
    // A request whose token line does not follow is served without one.
    auto* token_wait = new QTimer(socket);
    token_wait->setSingleShot(true);
    token_wait->setInterval(Token_Timeout_Ms);
    const auto serve = [this, socket, context, served](const QString& token) {
        *served = true;
        on_request_(**context, token);
        socket->write(Answer);
        socket->disconnectFromServer();
    };
    connect(token_wait, &QTimer::timeout, socket, [serve] { serve(QString()); });
    connect(socket, &QLocalSocket::readyRead, this, [socket, context, token_wait, serve] {
        while (socket->canReadLine()) {
            const QString line = QString::fromUtf8(socket->readLine(Longest_Line)).trimmed();
            if (!context->has_value()) {
                *context = line;
                token_wait->start();
                continue;
            }
            if (!token_wait->isActive()) return; // served already
            token_wait->stop();
            serve(line);
            return;
        }
        // A line that never ends is no request.
        if (socket->bytesAvailable() >= Longest_Line) socket->abort();
    });
}

Viewer_Role Forward_Or_Serve(const Viewer_Address& address, const QString& context,
                             Viewer_Server& server, const QString& activation_token)
{
    if (address.Server_Name.isEmpty()) return Viewer_Role::Alone;
    // A lock left by a viewer that died is taken over at once: QLockFile
    // checks whether the process that holds it still runs.
    QLockFile lock(address.Lock_Path);
    if (!lock.tryLock(Lock_Timeout_Ms)) {
        return Forward_To_Running_Viewer(address.Server_Name, context, activation_token) ? Viewer_Role::Forwarded
                                                                       : Viewer_Role::Alone;
    }
    if (Forward_To_Running_Viewer(address.Server_Name, context, activation_token)) return Viewer_Role::Forwarded;
    // Nobody answered at that name, and nobody else can claim it while the
    // lock is held: a socket file found there is stale.
    QLocalServer::removeServer(address.Server_Name);
    return server.Listen(address.Server_Name) ? Viewer_Role::Serving : Viewer_Role::Alone;
}

} // namespace skyloom
