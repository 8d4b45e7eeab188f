// One help viewer per user and help file: real skyloom-help processes,
// started as the launcher starts them, against a viewer in this process or
// against each other, in a private runtime folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "help/help_file.h"
#include "help/help_window.h"
#include "help/single_viewer.h"

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#endif

#ifdef Q_OS_UNIX
#include <QCryptographicHash>
#include <QStandardPaths>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace skyloom;

namespace {

const QString Viewer_Program = QStringLiteral(SKYLOOM_HELP_VIEWER);

// A Unix socket file that nobody listens on, as a viewer that was killed
// leaves behind.
bool Leave_Stale_Socket(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
#else
    Q_UNUSED(path);
    return false;
#endif
}

// How many of the viewers are still running.
qsizetype Running(const QList<QProcess*>& viewers)
{
    return std::count_if(viewers.begin(), viewers.end(),
                         [](const QProcess* viewer) { return viewer->state() != QProcess::NotRunning; });
}

// A viewer is up and serving at server_name, or is within a few seconds.
bool Answers_Soon(const QString& server_name)
{
    return QTest::qWaitFor([&] { return Forward_To_Running_Viewer(server_name, QStringLiteral("1")); }, 15000);
}

// What a viewer from before the activation token sends: the context line
// alone. The answer it gets, or "" when none comes.
QByteArray Send_Context_Only(const QString& server_name, const QByteArray& context)
{
    QLocalSocket socket;
    socket.connectToServer(server_name);
    if (!socket.waitForConnected(1000)) return {};
    socket.write(context + '\n');
    if (!socket.waitForBytesWritten(1000)) return {};
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(3000)) return {};
    }
    return socket.readLine();
}

#ifdef Q_OS_UNIX
const QString Stranger_End = QStringLiteral(SKYLOOM_STRANGER_END);

// Another user: nobody.
constexpr uid_t Other_Uid = 65534;

// The command that runs a program as the other user, or nothing when this
// process may not: only root may become another user.
QStringList As_Other_User()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::geteuid() != 0 || setpriv.isEmpty()) return {};
    return {setpriv, QStringLiteral("--reuid=%1").arg(Other_Uid), QStringLiteral("--regid=%1").arg(Other_Uid),
            QStringLiteral("--clear-groups")};
}

// A folder anyone may make things in, as /tmp: world-writable and sticky.
bool Make_Shared(const QString& folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), 01777) == 0;
}

// A folder of the other user's, made before anyone else could.
bool Make_Folder_Of_Other_User(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    return ::mkdir(native.constData(), 0700) == 0 && ::chown(native.constData(), Other_Uid, Other_Uid) == 0;
}

// Connections opened and left idle, closed when this goes.
class Idle_Connections {
public:
    Idle_Connections() = default;
    Idle_Connections(const Idle_Connections&) = delete;
    Idle_Connections& operator=(const Idle_Connections&) = delete;
    ~Idle_Connections()
    {
        for (const int fd : fds_) ::close(fd);
    }

    // Opens up to `how_many` to the socket at path; stops at the first that
    // cannot be made within a second.
    void Open(const QString& path, int how_many)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return;
        std::copy(name.begin(), name.end(), address.sun_path);
        for (int i = 0; i < how_many; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0) return;
            fds_.push_back(fd);
            // A connect waiting for room in the listener's queue waits no longer.
            const timeval second{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
        }
    }

private:
    std::vector<int> fds_;
};
#endif

} // namespace

class Single_Viewer_Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void A_second_viewer_hands_its_topic_to_the_running_one();
    void A_stale_socket_is_replaced_without_waiting();
    void Viewers_started_together_leave_one_listening();
    void Viewers_of_different_files_do_not_meet();
    void An_unreadable_help_file_gives_one_viewer_too();
    void The_activation_token_crosses_between_old_and_new_viewers();
    void No_other_user_hears_a_viewer_without_a_runtime_folder_data();
    void No_other_user_hears_a_viewer_without_a_runtime_folder();
    void Viewers_speak_only_to_their_own_user();
    void A_connection_without_a_whole_request_is_closed_data();
    void A_connection_without_a_whole_request_is_closed();
    void A_viewer_short_of_descriptors_is_still_found();
    void The_pipe_admits_this_user_only();

private:
    QProcess* Start_Viewer(const QString& context, const QString& cwd = {});
    // The viewer `program`, through the command as_user (empty: directly).
    QProcess* Start_Viewer_As(const QStringList& as_user, const QString& program, const QString& runtime_dir,
                              const QString& context, const QString& cwd);
    // The viewer in an environment of the test's making.
    QProcess* Start_Viewer_In(const QProcessEnvironment& environment, const QString& context);
    QProcess* Launch(const QStringList& as_user, const QString& program, const QProcessEnvironment& environment,
                     const QString& context, const QString& cwd);
    QProcessEnvironment Viewer_Environment(const QString& runtime_dir) const;
#ifdef Q_OS_UNIX
    // stranger_end as the other user, in mode "listen" (waited for until it
    // listens) or "ask"; its output kept for the test to read.
    QProcess* Start_Stranger(const QString& mode, const QString& path);
    // All that the stranger printed, once it is stopped.
    QByteArray Stop_Stranger(QProcess& stranger);
#endif
    bool Wait_Until_Ended(QProcess& viewer, int timeout_ms = 15000);

    QTemporaryDir runtime_;
    QTemporaryDir cwd_;
    QStringList dirs_;
    Viewer_Address address_;
    std::vector<std::unique_ptr<QProcess>> viewers_;
};

void Single_Viewer_Test::initTestCase()
{
    QVERIFY(runtime_.isValid());
    QVERIFY(cwd_.isValid());
    QVERIFY(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY2(QFileInfo(Viewer_Program).isExecutable(), qPrintable(Viewer_Program));
    // The folders the viewer searches when started from cwd_, so this
    // process and the viewers agree on the help file, and so on the address.
    dirs_ = Help_Search_Dirs(
        Own_Folders_For(Skyloom_Program::Help_Viewer, QFileInfo(Viewer_Program).absolutePath(), {}));
    address_ = Viewer_Address_For(Viewer_Key(QStringLiteral("Skyloom.hlp"), dirs_), runtime_.path());
}

void Single_Viewer_Test::init()
{
    QVERIFY(!Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("1")));
}

void Single_Viewer_Test::cleanup()
{
    for (const std::unique_ptr<QProcess>& viewer : viewers_) {
        if (viewer->state() != QProcess::NotRunning) {
            viewer->kill();
            viewer->waitForFinished(5000);
        }
    }
    viewers_.clear();
    QLocalServer::removeServer(address_.Server_Name);
}

QProcess* Single_Viewer_Test::Start_Viewer(const QString& context, const QString& cwd)
{
    return Start_Viewer_As({}, Viewer_Program, runtime_.path(), context, cwd);
}

QProcess* Single_Viewer_Test::Start_Viewer_As(const QStringList& as_user, const QString& program,
                                             const QString& runtime_dir, const QString& context,
                                             const QString& cwd)
{
    return Launch(as_user, program, Viewer_Environment(runtime_dir), context, cwd);
}

QProcess* Single_Viewer_Test::Start_Viewer_In(const QProcessEnvironment& environment, const QString& context)
{
    return Launch({}, Viewer_Program, environment, context, {});
}

QProcess* Single_Viewer_Test::Launch(const QStringList& as_user, const QString& program,
                                     const QProcessEnvironment& environment, const QString& context,
                                     const QString& cwd)
{
    auto viewer = std::make_unique<QProcess>();
    viewer->setProcessEnvironment(environment);
    viewer->setWorkingDirectory(cwd.isEmpty() ? cwd_.path() : cwd);
    viewer->setProcessChannelMode(QProcess::ForwardedChannels);
    const QStringList arguments{QStringLiteral("Skyloom.hlp"), context};
    if (as_user.isEmpty())
        viewer->start(program, arguments);
    else
        viewer->start(as_user.first(), as_user.mid(1) + QStringList{program} + arguments);
    viewers_.push_back(std::move(viewer));
    return viewers_.back().get();
}

QProcessEnvironment Single_Viewer_Test::Viewer_Environment(const QString& runtime_dir) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir);
#ifdef _WIN32
    // On Windows the viewers meet by a name made from the temporary folder.
    for (const char* name : {"TMP", "TEMP"})
        environment.insert(QString::fromLatin1(name), QDir::toNativeSeparators(runtime_dir));
#endif
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

#ifdef Q_OS_UNIX
QProcess* Single_Viewer_Test::Start_Stranger(const QString& mode, const QString& path)
{
    auto stranger = std::make_unique<QProcess>();
    stranger->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList as_user = As_Other_User();
    stranger->start(as_user.first(), as_user.mid(1) + QStringList{Stranger_End, mode, path});
    if (mode == QStringLiteral("listen")) {
        while (!stranger->canReadLine() && stranger->waitForReadyRead(10000)) {
        }
    }
    viewers_.push_back(std::move(stranger));
    return viewers_.back().get();
}

QByteArray Single_Viewer_Test::Stop_Stranger(QProcess& stranger)
{
    if (stranger.state() != QProcess::NotRunning) {
        stranger.kill();
        stranger.waitForFinished(5000);
    }
    return stranger.readAllStandardOutput();
}
#endif

// Keeps this process's events going meanwhile: it may be the viewer that
// the other one talks to.
bool Single_Viewer_Test::Wait_Until_Ended(QProcess& viewer, int timeout_ms)
{
    return QTest::qWaitFor([&] { return viewer.state() == QProcess::NotRunning; }, timeout_ms);
}

void Single_Viewer_Test::A_second_viewer_hands_its_topic_to_the_running_one()
{
    Help_Viewer_Window window(Load_Help_Page(QStringLiteral("Skyloom.hlp"), QStringLiteral("1"), dirs_));
    Viewer_Server server([&](const QString& context, const QString&) {
        window.Show(Load_Help_Page(QStringLiteral("Skyloom.hlp"), context, dirs_));
        window.Bring_To_Front();
    });
    QCOMPARE(Forward_Or_Serve(address_, QStringLiteral("1"), server), Viewer_Role::Serving);
    window.Bring_To_Front();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("The main window")));

    for (const auto& [context, heading] : {std::pair{"2", "The Edit Values window"}, std::pair{"1", "The main window"}}) {
        QProcess* second = Start_Viewer(QString::fromLatin1(context));
        QVERIFY(Wait_Until_Ended(*second));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Help - ") + QString::fromLatin1(heading));
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Browser()));
    }
}

void Single_Viewer_Test::A_stale_socket_is_replaced_without_waiting()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes leave nothing behind");
#endif
    QVERIFY(Leave_Stale_Socket(address_.Server_Name));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("1")));
    Viewer_Server server([](const QString&, const QString&) {});
    QCOMPARE(Forward_Or_Serve(address_, QStringLiteral("1"), server), Viewer_Role::Serving);
    // Well below any of the waits for a viewer that does not answer.
    QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));

    QProcess* second = Start_Viewer(QStringLiteral("2"));
    QVERIFY(Wait_Until_Ended(*second));
    QCOMPARE(second->exitCode(), 0);
}

void Single_Viewer_Test::Viewers_started_together_leave_one_listening()
{
    QList<QProcess*> started;
    for (const char* context : {"1", "2", "1", "2"}) started << Start_Viewer(QString::fromLatin1(context));
    QVERIFY(QTest::qWaitFor([&] { return Running(started) <= 1; }, 30000));
    // The one left is the one viewer: it is still up, and answers.
    QTest::qWait(500);
    QCOMPARE(Running(started), 1);
    for (const QProcess* viewer : started) {
        if (viewer->state() == QProcess::NotRunning) QCOMPARE(viewer->exitCode(), 0);
    }
    QVERIFY(Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("2")));
}

void Single_Viewer_Test::Viewers_of_different_files_do_not_meet()
{
    // A help file of that name in the working directory is not the
    // viewer's: it takes the one of its own folder, so both are one viewer.
    QTemporaryDir other_cwd;
    QVERIFY(QFile::copy(QDir(QFileInfo(Viewer_Program).absolutePath()).filePath("Skyloom.hlp"),
                        QDir(other_cwd.path()).filePath("Skyloom.hlp")));
    QProcess* first = Start_Viewer(QStringLiteral("1"));
    QVERIFY(Answers_Soon(address_.Server_Name));
    QProcess* same_file = Start_Viewer(QStringLiteral("2"), other_cwd.path());
    QVERIFY(Wait_Until_Ended(*same_file));
    QCOMPARE(same_file->exitCode(), 0);

    // The key of a file the viewer cannot find is another place, so its
    // message window is a viewer of its own.
    const QStringList nowhere =
        Help_Search_Dirs(Own_Folders_For(Skyloom_Program::Help_Viewer, other_cwd.path(), {}));
    QVERIFY(Viewer_Key(QStringLiteral("Missing.hlp"), nowhere) != Viewer_Key(QStringLiteral("Skyloom.hlp"), dirs_));
    QVERIFY(Viewer_Address_For(QStringLiteral("a"), runtime_.path()).Server_Name !=
            Viewer_Address_For(QStringLiteral("b"), runtime_.path()).Server_Name);
    QVERIFY(first->state() != QProcess::NotRunning);
}

void Single_Viewer_Test::An_unreadable_help_file_gives_one_viewer_too()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#else
    // A copy of the viewer with a help file it may not read beside it, so
    // that it finds no other. Root reads any file, so as root the viewers
    // run as the unprivileged user 65534, with a runtime folder of its own.
    QTemporaryDir place;
    QVERIFY(QFile::setPermissions(place.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
    const QString viewer = place.filePath(QStringLiteral("skyloom-help"));
    const QString help = place.filePath(QStringLiteral("Skyloom.hlp"));
    const QString runtime = place.filePath(QStringLiteral("runtime"));
    QVERIFY(QFile::copy(Viewer_Program, viewer));
    QVERIFY(QFile::setPermissions(viewer, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    {
        QFile file(help);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><section id=\"context-1\">one</section></body></html>");
    }
    QVERIFY(QFile::setPermissions(help, QFile::Permissions{}));
    QStringList as_user;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) QSKIP("running as root, and no setpriv to run the viewers as another user");
        QVERIFY(::chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0);
        as_user = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                   QStringLiteral("--clear-groups")};
    }

    const QList<QProcess*> started{Start_Viewer_As(as_user, viewer, runtime, QStringLiteral("1"), place.path()),
                                   Start_Viewer_As(as_user, viewer, runtime, QStringLiteral("2"), place.path())};
    QVERIFY(QTest::qWaitFor([&] { return Running(started) <= 1; }, 30000));
    QTest::qWait(500);
    QCOMPARE(Running(started), 1);
    QProcess* later = Start_Viewer_As(as_user, viewer, runtime, QStringLiteral("1"), place.path());
    QVERIFY(Wait_Until_Ended(*later));
    QCOMPARE(later->exitCode(), 0);
    QCOMPARE(Running(started), 1);
#endif
}

// Both ends of the socket meet their older selves: the request of a viewer
// that sends no token is served without one, a viewer that reads one line
// answers a request with a token, and neither waits out its timeouts.
void Single_Viewer_Test::The_activation_token_crosses_between_old_and_new_viewers()
{
    QStringList served;
    auto server = std::make_unique<Viewer_Server>(
        [&](const QString& context, const QString& token) { served << context + '|' + token; });
    QVERIFY(server->Listen(address_.Server_Name));
    // The asking side blocks, as a viewer does; this thread serves meanwhile.
    const auto ask = [&](auto request) {
        std::future<decltype(request())> answer = std::async(std::launch::async, request);
        const bool done = QTest::qWaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
        return done ? answer.get() : decltype(request()){};
    };

    QElapsedTimer clock;
    clock.start();
    QVERIFY(ask([&] { return Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("2"), QStringLiteral("t0k3n")); }));
    QVERIFY(ask([&] { return Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("1")); }));
    QCOMPARE(ask([&] { return Send_Context_Only(address_.Server_Name, "2"); }), QByteArray("shown\n"));
    QCOMPARE(served, (QStringList{QStringLiteral("2|t0k3n"), QStringLiteral("1|"), QStringLiteral("2|")}));
    // Far below the 3 s the older viewer would wait for its answer.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));

    // A viewer from before the token: one line read, answered, closed.
    server.reset();
    QLocalServer::removeServer(address_.Server_Name);
    QLocalServer older;
    QVERIFY(older.listen(address_.Server_Name));
    QByteArrayList older_served;
    connect(&older, &QLocalServer::newConnection, &older, [&] {
        QLocalSocket* socket = older.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, socket, [&, socket] {
            if (!socket->canReadLine()) return;
            older_served << socket->readLine().trimmed();
            socket->write("shown\n");
            socket->disconnectFromServer();
        });
    });
    QVERIFY(ask([&] { return Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("1"), QStringLiteral("t0k3n")); }));
    QCOMPARE(older_served, QByteArrayList{"1"});
}

// With no usable runtime folder, Qt's fallback folder may already be another
// user's, and a name in the temporary folder is one anyone can compute and
// listen at first. The viewer uses neither: it makes a folder of its own, or
// runs alone when whatever holds that folder's name is not its own.
enum class Squatted { Nothing_More, Own_Folder_Name, Own_Folder_Name_By_Link };

void Single_Viewer_Test::No_other_user_hears_a_viewer_without_a_runtime_folder_data()
{
    QTest::addColumn<bool>("runtime_dir_of_other_user");
    QTest::addColumn<Squatted>("squatted");
    QTest::addColumn<bool>("serves");
    QTest::newRow("no runtime folder, Qt's fallback another user's") << false << Squatted::Nothing_More << true;
    QTest::newRow("the runtime folder another user's, as su keeps it") << true << Squatted::Nothing_More << true;
    QTest::newRow("the viewer's own folder's name taken too") << false << Squatted::Own_Folder_Name << false;
    QTest::newRow("that name a link to a folder of the user's") << false << Squatted::Own_Folder_Name_By_Link << false;
}

void Single_Viewer_Test::No_other_user_hears_a_viewer_without_a_runtime_folder()
{
#ifndef Q_OS_UNIX
    QSKIP("no runtime folder on Windows");
#else
    QFETCH(bool, runtime_dir_of_other_user);
    QFETCH(Squatted, squatted);
    QFETCH(bool, serves);
    if (As_Other_User().isEmpty()) QSKIP("only root, with setpriv, can be another user to squat the names");
    // A temporary folder of the test's own, shared as /tmp is.
    QTemporaryDir shared;
    QVERIFY(Make_Shared(shared.path()));
    const QString own_dir = shared.filePath(QStringLiteral("skyloom-%1").arg(::geteuid()));
    QVERIFY(Make_Folder_Of_Other_User(
        shared.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name))));
    QTemporaryDir elsewhere;
    switch (squatted) {
    case Squatted::Nothing_More: break;
    case Squatted::Own_Folder_Name: QVERIFY(Make_Folder_Of_Other_User(own_dir)); break;
    case Squatted::Own_Folder_Name_By_Link:
        QVERIFY(QFile::setPermissions(elsewhere.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(elsewhere.path(), own_dir));
        break;
    }
    // The name in the temporary folder that anyone can work out from the
    // help file's path.
    const QByteArray digest =
        QCryptographicHash::hash(('\n' + Viewer_Key(QStringLiteral("Skyloom.hlp"), dirs_)).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    QProcess* stranger = Start_Stranger(QStringLiteral("listen"),
                                        shared.filePath(QStringLiteral("skyloom-help-") + QString::fromLatin1(digest)));
    QCOMPARE(stranger->readLine(), QByteArray("listening\n"));

    QProcessEnvironment environment = Viewer_Environment({});
    const QString other_runtime_dir = shared.filePath(QStringLiteral("runtime-of-other-user"));
    if (runtime_dir_of_other_user) {
        QVERIFY(Make_Folder_Of_Other_User(other_runtime_dir));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), other_runtime_dir);
    } else {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
    environment.insert(QStringLiteral("TMPDIR"), shared.path());
    environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("t0k3n"));
    QProcess* viewer = Start_Viewer_In(environment, QStringLiteral("1"));
    // A viewer that hands its request on ends at once. One that serves is
    // found in the folder it made; one alone shows help until closed.
    const QString own_name =
        Viewer_Address_For(Viewer_Key(QStringLiteral("Skyloom.hlp"), dirs_), own_dir).Server_Name;
    const bool ended_or_found = QTest::qWaitFor(
        [&] {
            return viewer->state() == QProcess::NotRunning ||
                   (serves && Forward_To_Running_Viewer(own_name, QStringLiteral("2")));
        },
        serves ? 15000 : 3000);
    QCOMPARE(Stop_Stranger(*stranger), QByteArray());
    QVERIFY(viewer->state() != QProcess::NotRunning);
    QCOMPARE(ended_or_found, serves);
#endif
}

// A listener of another user, at the viewer's own address, is not handed the
// request: the viewer takes the place over. A request of another user's is
// not served, even when the socket's mode would let it through.
void Single_Viewer_Test::Viewers_speak_only_to_their_own_user()
{
#ifndef Q_OS_UNIX
    QSKIP("another user cannot be had under wine; the pipe's access is this user's only");
#else
    if (As_Other_User().isEmpty()) QSKIP("only root, with setpriv, can be another user");
    QTemporaryDir shared;
    QVERIFY(Make_Shared(shared.path()));

    const QString bound = shared.filePath(QStringLiteral("listener"));
    QProcess* listener = Start_Stranger(QStringLiteral("listen"), bound);
    QCOMPARE(listener->readLine(), QByteArray("listening\n"));
    QVERIFY(::rename(QFile::encodeName(bound).constData(), QFile::encodeName(address_.Server_Name).constData()) == 0);
    QVERIFY(!Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("1"), QStringLiteral("t0k3n")));
    QProcess* viewer = Start_Viewer(QStringLiteral("2"));
    QVERIFY(Answers_Soon(address_.Server_Name));
    QVERIFY(viewer->state() != QProcess::NotRunning);
    // Connected to, and left at once: it was sent nothing.
    QCOMPARE(Stop_Stranger(*listener).trimmed(), QByteArray());

    QStringList served;
    Viewer_Server server([&](const QString& context, const QString& token) { served << context + '|' + token; });
    const QString open_socket = shared.filePath(QStringLiteral("viewer"));
    QVERIFY(server.Listen(open_socket));
    QVERIFY(::chmod(QFile::encodeName(open_socket).constData(), 0777) == 0);
    QProcess* asking = Start_Stranger(QStringLiteral("ask"), open_socket);
    QVERIFY(QTest::qWaitFor([&] { return asking->state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(asking->exitCode(), 0);
    // It was answered nothing, and nothing was shown for it.
    QCOMPARE(asking->readAllStandardOutput(), QByteArray("\n"));
    QCOMPARE(served, QStringList());
#endif
}

void Single_Viewer_Test::A_connection_without_a_whole_request_is_closed_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("half a context line") << QByteArray("1");
}

// A connection that brings no request is closed by the viewer soon, so
// that idle ones do not pile up in it.
void Single_Viewer_Test::A_connection_without_a_whole_request_is_closed()
{
    QFETCH(QByteArray, sent);
    QStringList served;
    Viewer_Server server([&](const QString& context, const QString&) { served << context; });
    QVERIFY(server.Listen(address_.Server_Name));
    QLocalSocket idle;
    idle.connectToServer(address_.Server_Name);
    QVERIFY(QTest::qWaitFor([&] { return idle.state() == QLocalSocket::ConnectedState; }, 5000));
    if (!sent.isEmpty()) idle.write(sent);
    QVERIFY(QTest::qWaitFor([&] { return idle.state() == QLocalSocket::UnconnectedState; }, 10000));
    QCOMPARE(idle.readAll(), QByteArray());
    QCOMPARE(served, QStringList());
}

// Idle connections, more than the viewer could hold under its limit of file
// descriptors, do not keep a later viewer from finding it: the later one
// hands its topic on rather than opening a second window for the file.
void Single_Viewer_Test::A_viewer_short_of_descriptors_is_still_found()
{
#ifndef Q_OS_UNIX
    QSKIP("no descriptor limit to set on Windows");
#else
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (prlimit.isEmpty()) QSKIP("no prlimit to start the viewer under a low descriptor limit");
    QProcess* first = Start_Viewer_As({prlimit, QStringLiteral("--nofile=256:256"), QStringLiteral("--")},
                                      Viewer_Program, runtime_.path(), QStringLiteral("1"), cwd_.path());
    QVERIFY(Answers_Soon(address_.Server_Name));
    Idle_Connections idle;
    idle.Open(address_.Server_Name, 300);

    QProcess* second = Start_Viewer(QStringLiteral("2"));
    QVERIFY(Wait_Until_Ended(*second));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(first->state() != QProcess::NotRunning);
    QVERIFY(Forward_To_Running_Viewer(address_.Server_Name, QStringLiteral("1")));
#endif
}

// Another user cannot open the viewer's pipe: its access list allows this
// user alone (a pipe with no list at all lets everyone in). Wine runs all as one user,
// so there this reads the list that Windows would enforce.
void Single_Viewer_Test::The_pipe_admits_this_user_only()
{
#ifndef _WIN32
    QSKIP("on Unix the socket's folder is the user's own, and peers are checked");
#else
    Viewer_Server server([](const QString&, const QString&) {});
    QVERIFY(server.Listen(address_.Server_Name));
    QLocalSocket client;
    client.connectToServer(address_.Server_Name);
    QVERIFY(QTest::qWaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }, 5000));

    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    QCOMPARE(GetSecurityInfo(reinterpret_cast<HANDLE>(client.socketDescriptor()), SE_KERNEL_OBJECT,
                             DACL_SECURITY_INFORMATION, nullptr, nullptr, &access, nullptr, &descriptor),
             static_cast<DWORD>(ERROR_SUCCESS));
    const std::unique_ptr<void, decltype(&LocalFree)> free_descriptor(descriptor, &LocalFree);
    QVERIFY(access != nullptr);

    HANDLE token = nullptr;
    QVERIFY(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    QVERIFY(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    const PSID self = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;

    int allowed = 0;
    for (DWORD i = 0; i < access->AceCount; ++i) {
        void* entry = nullptr;
        QVERIFY(GetAce(access, i, &entry));
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        const auto* allowance = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        QVERIFY2(EqualSid(const_cast<DWORD*>(&allowance->SidStart), self), "the pipe allows another user");
        ++allowed;
    }
    QVERIFY(allowed > 0);
#endif
}

QTEST_MAIN(Single_Viewer_Test)
#include "single_viewer_test.moc"
