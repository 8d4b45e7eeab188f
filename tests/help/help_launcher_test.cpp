// Tests of the help launcher used where there is no Windows Help: it must
// start the viewer with exactly the file name and the context number, as an
// argument list and never through a shell, detached, in the current
// directory. A small script stands in for the viewer and records how it was
// started.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ui/help_launcher.h"
#include "ui/viewer_help_launcher.h"

using namespace skyloom;

namespace {

// Writes its argument count, each argument, its working directory and its
// parent's process id, one a line, then moves the record into place so a
// reader never sees half of it.
#ifndef _WIN32
constexpr char Recording_Script[] = R"(#!/bin/sh
out="$(dirname "$0")/record"
{
  printf '%s\n' "$#"
  for argument in "$@"; do printf '%s\n' "$argument"; done
  pwd -P
  printf '%s\n' "$PPID"
} > "$out.part" && mv "$out.part" "$out"
)";
#endif

struct Record {
    QStringList Arguments;
    QString Working_Dir;
    qint64 Parent_Pid = 0;
};

Record Read_Record(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.endsWith(QString())) lines.removeLast();
    const int count = lines.isEmpty() ? -1 : lines.first().toInt();
    if (count < 0 || lines.size() != count + 3) return {};
    return {lines.mid(1, count), lines[count + 1], lines[count + 2].toLongLong()};
}

} // namespace

class Help_Launcher_Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void Starts_the_viewer_with_file_name_and_context_data();
    void Starts_the_viewer_with_file_name_and_context();
    void Takes_an_awkward_viewer_path_literally_without_a_shell();
    void Viewer_runs_detached_in_the_current_directory();
    void Platform_launcher_starts_the_viewer_built_beside_the_program();
    void Starts_only_the_viewer_of_its_own_installation_data();
    void Starts_only_the_viewer_of_its_own_installation();
    void Names_the_folder_it_starts_no_viewer_from_data();
    void Names_the_folder_it_starts_no_viewer_from();

private:
    Record Launch(int context);

    QTemporaryDir root_;
    QString viewer_;
    QString record_;
    QString cwd_;
    QString previous_cwd_;
};

void Help_Launcher_Test::initTestCase()
{
    QVERIFY(root_.isValid());
    // Spaces, quotes, a semicolon and a command substitution: a shell would
    // split this path or run parts of it; an argument list passes it as is.
#ifdef _WIN32
    // Windows file names cannot hold a double quote; the stand-in is a
    // program built for the test.
    const QString awkward = QStringLiteral("viewer dir 'single' & ^; touch canary; $(touch canary2)");
    QVERIFY(QDir(root_.path()).mkpath(awkward));
    const QString viewer_dir = QDir(root_.path()).filePath(awkward);
    viewer_ = QDir(viewer_dir).filePath(QStringLiteral("skyloom help; touch canary3.exe"));
    QVERIFY(QFile::copy(QStringLiteral(SKYLOOM_LAUNCH_RECORDER), viewer_));
#else
    const QString awkward = QStringLiteral("viewer dir 'single' \"double\"; touch canary; $(touch canary2)");
    QVERIFY(QDir(root_.path()).mkpath(awkward));
    const QString viewer_dir = QDir(root_.path()).filePath(awkward);
    viewer_ = QDir(viewer_dir).filePath(QStringLiteral("skyloom help; touch canary3"));

    QFile script(viewer_);
    QVERIFY(script.open(QIODevice::WriteOnly));
    QVERIFY(script.write(Recording_Script) > 0);
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
#endif
    record_ = QDir(viewer_dir).filePath(QStringLiteral("record"));

    cwd_ = QDir(root_.path()).filePath(QStringLiteral("cwd"));
    QVERIFY(QDir().mkpath(cwd_));
}

void Help_Launcher_Test::init()
{
    QFile::remove(record_);
    previous_cwd_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd_));
}

void Help_Launcher_Test::cleanup()
{
    QDir::setCurrent(previous_cwd_);
}

Record Help_Launcher_Test::Launch(int context)
{
    Viewer_Help_Launcher launcher(viewer_);
    launcher.Show_Help(context);
    // The viewer runs on its own; wait until its record reads whole. Under
    // wine the record can be there a moment before it can be opened.
    // A record that never came reads empty, and the caller's checks say so.
    Record record;
    static_cast<void>(QTest::qWaitFor([&] {
        record = Read_Record(record_);
        return !record.Working_Dir.isEmpty();
    }, 20000));
    return record;
}

void Help_Launcher_Test::Starts_the_viewer_with_file_name_and_context_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("main window") << Main_Window_Help_Context << QStringList{"Skyloom.hlp", "1"};
    QTest::newRow("edit window") << Edit_Window_Help_Context << QStringList{"Skyloom.hlp", "2"};
}

void Help_Launcher_Test::Starts_the_viewer_with_file_name_and_context()
{
    QFETCH(int, context);
    QFETCH(QStringList, arguments);
    const Record record = Launch(context);
    QCOMPARE(record.Arguments, arguments);
}

void Help_Launcher_Test::Takes_an_awkward_viewer_path_literally_without_a_shell()
{
    // The script ran at all only if its path reached exec unsplit.
    const Record record = Launch(Main_Window_Help_Context);
    QCOMPARE(record.Arguments, (QStringList{"Skyloom.hlp", "1"}));
    for (const char* canary : {"canary", "canary2", "canary3"}) {
        QVERIFY2(!QFileInfo::exists(QDir(cwd_).filePath(QString::fromLatin1(canary))), canary);
        QVERIFY2(!QFileInfo::exists(QDir(root_.path()).filePath(QString::fromLatin1(canary))), canary);
    }
}

void Help_Launcher_Test::Viewer_runs_detached_in_the_current_directory()
{
    const Record record = Launch(Edit_Window_Help_Context);
    QCOMPARE(record.Working_Dir, QFileInfo(cwd_).canonicalFilePath());
#ifndef _WIN32
    // A child of this process would outlive it only by chance; the detached
    // viewer belongs to another parent from the start. (A Windows program
    // outlives the one that started it anyway.)
    QVERIFY(record.Parent_Pid > 0);
    QVERIFY(record.Parent_Pid != QCoreApplication::applicationPid());
#endif
}

void Help_Launcher_Test::Platform_launcher_starts_the_viewer_built_beside_the_program()
{
    const std::unique_ptr<Help_Launcher> launcher = Make_Platform_Help_Launcher();
    const auto* viewer = dynamic_cast<const Viewer_Help_Launcher*>(launcher.get());
    QVERIFY(viewer);
    const QFileInfo path(viewer->Viewer_Path());
    QCOMPARE(path.fileName(), QStringLiteral(SKYLOOM_VIEWER_FILE_NAME));
    QCOMPARE(path.absolutePath(), QCoreApplication::applicationDirPath());
    // The build puts skyloom-help beside the programs, this test among them.
    QVERIFY2(path.isExecutable(), qPrintable(path.filePath()));
}

void Help_Launcher_Test::Starts_only_the_viewer_of_its_own_installation_data()
{
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("runs_from_prefix");
    QTest::addColumn<QString>("found");

    // What Linux starts; Windows always starts the one in the program's
    // own folder, the ZIP's or the installed one.
    QTest::newRow("installed: the one under libexec") << true << true << "installed";
    QTest::newRow("never installed (build tree): the one beside it") << false << true << "beside";
    QTest::newRow("copied away from its installation: the one beside it") << true << false << "beside";
}

void Help_Launcher_Test::Starts_only_the_viewer_of_its_own_installation()
{
    QFETCH(bool, recorded);
    QFETCH(bool, runs_from_prefix);
    QFETCH(QString, found);
#ifdef Q_OS_WIN
    found = QStringLiteral("beside");
#endif

    // A prefix laid out as the install rules lay it out, inside a folder
    // where anybody could have planted a viewer: above the prefix, as
    // ..\libexec\skyloom of the program's folder, and beside the program.
    QTemporaryDir root;
    const QDir prefix(root.filePath(QStringLiteral("prefix")));
    const QDir bin(runs_from_prefix ? prefix.filePath(QStringLiteral(SKYLOOM_TEST_INSTALL_BINDIR))
                                    : root.filePath(QStringLiteral("copy")));
    const QString installed =
        prefix.filePath(QStringLiteral(SKYLOOM_TEST_VIEWER_DIR "/" SKYLOOM_VIEWER_FILE_NAME));
    const QString beside = bin.filePath(QStringLiteral(SKYLOOM_VIEWER_FILE_NAME));
    const QString planted[] = {
        QDir::cleanPath(bin.filePath(QStringLiteral("../libexec/skyloom/" SKYLOOM_VIEWER_FILE_NAME))),
        root.filePath(QStringLiteral("libexec/skyloom/" SKYLOOM_VIEWER_FILE_NAME))};
    QVERIFY(QDir().mkpath(bin.path()));
    for (const QString& path : {installed, beside, planted[0], planted[1]}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile viewer(path);
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        viewer.close();
        QVERIFY(viewer.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    }

    const QString chosen = Help_Viewer_Path(
        Own_Folders_For(Skyloom_Program::Skyloom, bin.path(), recorded ? prefix.path() : QString()));
    QCOMPARE(QDir::cleanPath(chosen), found == QLatin1String("installed") ? installed : beside);
}

void Help_Launcher_Test::Names_the_folder_it_starts_no_viewer_from_data()
{
    QTest::addColumn<int>("folder_mode");
    QTest::addColumn<int>("viewer_mode");
    QTest::addColumn<int>("help_mode");
    // %1: the folder, %2: the viewer, %3: the help file; empty: it starts the viewer
    QTest::addColumn<QString>("reason");

    QTest::newRow("own folder: starts the viewer") << 0755 << 0755 << 0644 << "";
    QTest::newRow("folder that everybody may write to")
        << 01777 << 0755 << 0644
        << "There is no help: Skyloom runs no help viewer from %1. "
           "Users other than its owner can change the folder %1.";
    QTest::newRow("viewer that its group may change")
        << 0755 << 0775 << 0644
        << "There is no help: Skyloom runs no help viewer from %1. "
           "Users other than its owner can change the file %2.";
    QTest::newRow("help file that others may change")
        << 0755 << 0755 << 0666
        << "There is no help: Skyloom shows no help file from %1. "
           "Users other than its owner can change the file %3.";
}

void Help_Launcher_Test::Names_the_folder_it_starts_no_viewer_from()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows the program's folder is where the user put Skyloom, whoever may write to it");
#else
    QFETCH(int, folder_mode);
    QFETCH(int, viewer_mode);
    QFETCH(int, help_mode);
    QFETCH(QString, reason);

    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("copy"));
    const QString viewer = QDir(bin).filePath(QStringLiteral(SKYLOOM_VIEWER_FILE_NAME));
    const QString help = QDir(bin).filePath(QString::fromLatin1(Help_File_Name));
    QVERIFY(QDir().mkpath(bin));
    for (const auto& [path, mode] : {std::pair{viewer, viewer_mode}, std::pair{help, help_mode}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(bin).constData(), static_cast<mode_t>(folder_mode)) == 0);

    const std::unique_ptr<Help_Launcher> launcher =
        Make_Help_Launcher_For(Own_Folders_For(Skyloom_Program::Skyloom, bin, {}));
    const auto* chosen = dynamic_cast<const Viewer_Help_Launcher*>(launcher.get());
    QVERIFY(chosen);
    reason.replace(QLatin1String("%1"), bin).replace(QLatin1String("%2"), viewer).replace(QLatin1String("%3"), help);
    QCOMPARE(chosen->Refusal(), reason);
    QCOMPARE(chosen->Viewer_Path(), viewer);
#endif
}

QTEST_GUILESS_MAIN(Help_Launcher_Test)
#include "help_launcher_test.moc"
