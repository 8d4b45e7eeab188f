// One help viewer per user and help file. The first skyloom-help started for
// a help file listens on a local socket (a Unix socket in the user's runtime
// folder, a named pipe on Windows); each later one hands its context number
// to that viewer, which shows the topic and comes to the front, and ends
// without opening a window of its own.
#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalSocket;

namespace skyloom {

// Where the viewer of one help file listens, and the lock file that lets
// only one of several viewers started at the same moment take that place.
struct Viewer_Address {
    QString Server_Name;
    QString Lock_Path;
};

// The help file as the viewer would find it: its canonical path, or, when
// no such file is found, the name with the folders searched, so that the
// message saying so is not shown twice either.
QString Viewer_Key(const QString& file_name, const QStringList& dirs);

// The user's own folder for the lock file (and, on Unix, the socket): on
// Unix the runtime folder of the login session, or without a usable one a
// folder of the user's own made under the temporary folder; the user's
// temporary folder on Windows (where Qt's runtime location is the home
// folder itself). Empty when no folder of the user's own can be had.
QString Viewer_Runtime_Dir();

// A place of the user's own (runtime_dir, as Viewer_Runtime_Dir gives) for
// the viewer of that key; no place (empty names) without a runtime_dir.
Viewer_Address Viewer_Address_For(const QString& key, const QString& runtime_dir);

// Hands the context, with the activation token that lets the viewer come
// forward (empty for none), to the viewer listening at server_name and
// waits for its answer that it shows the topic. False when nobody listens there (no
// viewer, or a socket left behind by one that died), when another user's
// process does, or nobody answers in time: a viewer that hangs must not
// hang this one too.
bool Forward_To_Running_Viewer(const QString& server_name, const QString& context,
                               const QString& activation_token = {});

// Listens for the requests of later viewers of the same user and hands each
// context, with its activation token (empty when the request had none, as
// from a viewer that sends none), to on_request, then answers. It holds a
// bounded number of connections, each for a short time only, so that idle
// ones neither use up its file descriptors nor keep out a later viewer.
class Viewer_Server final : public QObject {
public:
    explicit Viewer_Server(std::function<void(const QString& context, const QString& activation_token)> on_request,
                           QObject* parent = nullptr);

    bool Listen(const QString& server_name);
    QString Server_Name() const { return server_.fullServerName(); }

private:
    void Accept();
    void Hold(QLocalSocket* socket);

    std::function<void(const QString&, const QString&)> on_request_;
    QLocalServer server_;
    // The connections held, oldest first; some may have ended since.
    QList<QPointer<QLocalSocket>> held_;
};

enum class Viewer_Role {
    Forwarded, // a running viewer shows the topic now; this one ends
    Serving,   // this viewer shows the topic and listens for later ones
    Alone,     // no place to listen: this viewer shows the topic by itself
};

// Decides under the address's lock file whether this viewer forwards its
// context or becomes the one viewer, so that of viewers started together
// exactly one listens. A socket left behind by a viewer that died is
// replaced. Never waits longer than a few seconds.
Viewer_Role Forward_Or_Serve(const Viewer_Address& address, const QString& context,
                             Viewer_Server& server, const QString& activation_token = {});

} // namespace skyloom
