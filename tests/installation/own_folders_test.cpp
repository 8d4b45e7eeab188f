// Which folders and files of an installation count as the user's own on
// Linux: each must belong to the user or to root, and neither its group nor
// others may write to it. Real files in a temporary folder, with the owners
// and modes of each case; cases with a file of another user need root, to
// hand it over with chown.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "installation/own_folders.h"

using namespace skyloom;

namespace {

// Builds small folder trees on disk and checks what Not_Own_Fault says about them. Make lays down
// each folder or file with its owner and mode, Not_Own_Fault judges the result, and Fault_Name
// turns the answer into a short word that the data rows can state. The trees live in a temporary
// folder of each row's own, so rows share no state; only the last test looks at the system's
// folders. The uid here needs no account, since chown takes a bare number, and it differs from
// root, as whom the cases using it run.
constexpr uid_t Other_User = 4242;

// "none", or what is at fault and why: "folder-owner", "folder-writable",
// "file-owner", "file-writable".
QString Fault_Name(const std::optional<Not_Own>& fault)
{
    // No value means that nothing is at fault. Otherwise the two halves are chosen separately: a
    // file whose Why is Another_Users gives "file-owner", and a Why of another kind gives
    // "writable".
    if (!fault) return QStringLiteral("none");
    return QStringLiteral("%1-%2").arg(fault->Is_Folder ? u"folder" : u"file",
                                       fault->Why == Not_Own::Kind::Another_Users ? u"owner" : u"writable");
}

// Also serves to change a folder that is already there: mkpath succeeds on an existing one, so a
// second call only sets owner and mode. A file, by contrast, is emptied and written anew.
bool Make(const QString& path, bool folder, int mode, bool other_owner)
{
    if (folder) {
        if (!QDir().mkpath(path)) return false;
    } else {
        // The QFile lives only in this block, so the file is flushed and closed before its owner
        // and mode change.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n") < 0) return false;
    }
    const QByteArray name = QFile::encodeName(path);
    if (other_owner && ::chown(name.constData(), Other_User, Other_User) != 0) return false;
    // An explicit chmod gives the exact mode. Modes at creation pass through the umask, and under
    // 022 a wanted 0775 would come out as 0755, losing the very bit under test.
    return ::chmod(name.constData(), static_cast<mode_t>(mode)) == 0;
}

// The last of the four is what the layout test below fills with the prefix. With all four equal,
// the folder is its own top, and the temporary folder above it stays out of the judgement.
Own_Folders Program_Folder(const QString& dir) { return {dir, dir, dir, dir}; }

} // namespace

// Qt Test pairs each slot with the one of the same name plus "_data" and runs it once per row, so
// the two names must change together.
class Own_Folders_Test : public QObject {
    Q_OBJECT

private slots:
    void Owner_and_mode_decide_data();
    void Owner_and_mode_decide();
    void Folders_from_the_installations_top_down_decide_data();
    void Folders_from_the_installations_top_down_decide();
    void A_link_is_judged_where_it_leads_data();
    void A_link_is_judged_where_it_leads();
    void Roots_folders_count_as_the_users_own();
};

void Own_Folders_Test::Owner_and_mode_decide_data()
{
    QTest::addColumn<int>("folder_mode");
    QTest::addColumn<bool>("folder_other");
    QTest::addColumn<int>("file_mode"); // -1: no such file
    QTest::addColumn<bool>("file_other");
    QTest::addColumn<QString>("fault");

    QTest::newRow("own folder 0755, own file 0755") << 0755 << false << 0755 << false << "none";
    QTest::newRow("own folder 0700, own file 0500") << 0700 << false << 0500 << false << "none";
    QTest::newRow("own folder, no such file") << 0755 << false << -1 << false << "none";
    QTest::newRow("folder writable by its group") << 0775 << false << 0755 << false << "folder-writable";
    QTest::newRow("folder writable by others") << 0757 << false << 0755 << false << "folder-writable";
    // The sticky bit is no excuse: 01777 still holds the write bits 022. It keeps others from
    // removing files but not from adding one, so the folder is at fault even while the file is
    // absent.
    QTest::newRow("shared folder 1777, no such file") << 01777 << false << -1 << false << "folder-writable";
    // Folder and file are both at fault here; the expected answer fixes that the folder is the one
    // reported.
    QTest::newRow("shared folder 1777, file planted by another user")
        << 01777 << false << 0755 << true << "folder-writable";
    QTest::newRow("folder of another user") << 0755 << true << 0755 << false << "folder-owner";
    QTest::newRow("file of another user") << 0755 << false << 0755 << true << "file-owner";
    QTest::newRow("file writable by its group") << 0755 << false << 0775 << false << "file-writable";
    QTest::newRow("file writable by others") << 0755 << false << 0757 << false << "file-writable";
}

void Own_Folders_Test::Owner_and_mode_decide()
{
    QFETCH(int, folder_mode);
    QFETCH(bool, folder_other);
    QFETCH(int, file_mode);
    QFETCH(bool, file_other);
    QFETCH(QString, fault);
    if ((folder_other || file_other) && ::geteuid() != 0)
        QSKIP("handing a file to another user takes root");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString dir = root.filePath(QStringLiteral("bin"));
    const QString file = QDir(dir).filePath(QStringLiteral("skyloom-help"));
    // The folder starts as a plain 0755 one and gets the row's owner and mode only after the file
    // is in place, so creating the file never depends on them.
    QVERIFY(Make(dir, true, 0755, false));
    if (file_mode >= 0) QVERIFY(Make(file, false, file_mode, file_other));
    QVERIFY(Make(dir, true, folder_mode, folder_other));

    const std::optional<Not_Own> found = Not_Own_Fault(Program_Folder(dir), dir, QStringLiteral("skyloom-help"));
    QCOMPARE(Fault_Name(found), fault);
    if (found) {
        // The fault must name the very thing at fault, and its description must contain that path.
        QCOMPARE(found->Path, found->Is_Folder ? dir : file);
        QVERIFY2(Describe(*found).contains(found->Path), qPrintable(Describe(*found)));
    }
    ::chmod(QFile::encodeName(dir).constData(), 0700); // so the temporary folder can go
}

void Own_Folders_Test::Folders_from_the_installations_top_down_decide_data()
{
    // Path below the temporary folder; empty stands for the temporary folder itself, which lies
    // above the prefix and must not count.
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("fault_at"); // empty: none

    // The layout of an install into root/prefix; one folder of it is made
    // 1777, like /tmp.
    QTest::newRow("above the prefix (the prefix's folder, like /tmp)") << "" << "";
    QTest::newRow("the prefix itself") << "prefix" << "prefix";
    QTest::newRow("between the prefix and the viewer's folder") << "prefix/libexec" << "prefix/libexec";
    QTest::newRow("the viewer's folder") << "prefix/libexec/skyloom" << "prefix/libexec/skyloom";
}

void Own_Folders_Test::Folders_from_the_installations_top_down_decide()
{
    QFETCH(QString, shared);
    QFETCH(QString, fault_at);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir top(root.path());
    QVERIFY(top.mkpath(QStringLiteral("prefix/libexec/skyloom")));
    QVERIFY(Make(top.filePath(QStringLiteral("prefix/libexec/skyloom/skyloom-help")), false, 0755, false));
    // Comes last because the folder already exists: only its mode changes, and the other folders
    // keep theirs.
    QVERIFY(Make(shared.isEmpty() ? root.path() : top.filePath(shared), true, 01777, false));

    const QString prefix = top.filePath(QStringLiteral("prefix"));
    const QString viewer_dir = top.filePath(QStringLiteral("prefix/libexec/skyloom"));
    // The share and plugin folders are named but never created; the first row still expects no
    // fault, so their absence must not matter when the viewer's folder is asked about.
    const Own_Folders installed{viewer_dir, top.filePath(QStringLiteral("prefix/share/skyloom")),
                                top.filePath(QStringLiteral("prefix/lib/skyloom/plugins")), prefix};
    const std::optional<Not_Own> found = Not_Own_Fault(installed, viewer_dir, QStringLiteral("skyloom-help"));
    // An empty fault_at is kept apart because joining it to top would give the temporary folder's
    // path instead of no path. For "prefix/libexec" the prefix above it passes and the fault must
    // lie at root/prefix/libexec.
    QCOMPARE(found ? found->Path : QString(), fault_at.isEmpty() ? QString() : top.filePath(fault_at));
    if (found) QCOMPARE(found->Why, Not_Own::Kind::Writable_By_Others);
}

void Own_Folders_Test::A_link_is_judged_where_it_leads_data()
{
    QTest::addColumn<int>("target_folder_mode");
    QTest::addColumn<bool>("target_other");
    QTest::addColumn<QString>("fault");

    QTest::newRow("to an own file in an own folder") << 0755 << false << "none";
    // The folder holding the link stays 0755 in each row, so this fault can come only from the
    // folder that the link leads to.
    QTest::newRow("to an own file in a shared folder") << 01777 << false << "folder-writable";
    QTest::newRow("to a file of another user") << 0755 << true << "file-owner";
}

void Own_Folders_Test::A_link_is_judged_where_it_leads()
{
    QFETCH(int, target_folder_mode);
    QFETCH(bool, target_other);
    QFETCH(QString, fault);
    if (target_other && ::geteuid() != 0) QSKIP("handing a file to another user takes root");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString dir = root.filePath(QStringLiteral("bin"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(Make(dir, true, 0755, false));
    QVERIFY(Make(elsewhere, true, 0755, false));
    QVERIFY(Make(QDir(elsewhere).filePath(QStringLiteral("viewer")), false, 0755, target_other));
    QVERIFY(Make(elsewhere, true, target_folder_mode, false));
    // QFile::link takes the target first and the link's name second: bin/skyloom-help points to
    // elsewhere/viewer.
    QVERIFY(QFile::link(QDir(elsewhere).filePath(QStringLiteral("viewer")),
                        QDir(dir).filePath(QStringLiteral("skyloom-help"))));

    const std::optional<Not_Own> found = Not_Own_Fault(Program_Folder(dir), dir, QStringLiteral("skyloom-help"));
    QCOMPARE(Fault_Name(found), fault);
    // Accepts the target folder or the file in it, but not the link's own path under bin.
    if (found) QVERIFY2(found->Path.startsWith(elsewhere), qPrintable(found->Path));
}

void Own_Folders_Test::Roots_folders_count_as_the_users_own()
{
    // Whoever runs the test: root's 0755 folders and files, as a package
    // installs them, are taken.
    struct stat status {};
    // 022 is the write bit of group and others: 0755 & 022 is 0, while 0775 & 022 leaves 020. stat
    // follows links, so the file finally reached is the one checked.
    if (::stat("/usr/bin/env", &status) != 0 || status.st_uid != 0 || (status.st_mode & 022) != 0)
        QSKIP("this system's /usr/bin/env is not root's 0755 file");
    // Run by an ordinary user, this shows that root's ownership is accepted beside the user's own;
    // run as root, the two are the same.
    QCOMPARE(Fault_Name(Not_Own_Fault(Program_Folder(QStringLiteral("/usr/bin")), QStringLiteral("/usr/bin"),
                                      QStringLiteral("env"))),
             QStringLiteral("none"));
}

// The guiless main sets up a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(Own_Folders_Test)
#include "own_folders_test.moc"
