// A real, small file system for the tests of writing onto a nearly full
// disk: a test runs itself again in a child process inside new user and
// mount namespaces (which need no privilege), where the child mounts a tmpfs
// of a few tens of KiB and runs the test's body on it. Filling that disk to
// a given number of free bytes is then exact to the block.
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Failures show Qt's strings as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

#if defined(__linux__)

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace skyloom::testing {

// Where the test's body runs, or why it cannot.
struct Small_Disk {
    QString folder;       // the small file system, in the child; empty in the parent
    QString cannot_mount;  // set when there is no way to make one here: the test skips with it
};

inline constexpr char Small_Disk_Variable[] = "SKYLOOM_SMALL_DISK";

// In the parent: runs this test in a child on a tmpfs of `bytes`, checks that
// it passed, and gives an empty folder (the body is the child's). In the
// child: mounts the tmpfs and gives its folder.
inline Small_Disk Small_Disk_For_This_Test(qint64 bytes)
{
    const QString inside = qEnvironmentVariable(Small_Disk_Variable);
    if (!inside.isEmpty()) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (mount("tmpfs", QFile::encodeName(inside).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            return {{}, QStringLiteral("a tmpfs could not be mounted in the namespace: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)))};
        }
        return {inside, {}};
    }

    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir mount_point;
    if (!mount_point.isValid()) return {{}, QStringLiteral("no temporary folder for the mount")};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Small_Disk_Variable), mount_point.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                {"--user", "--map-root-user", "--mount", QFile::symLinkTarget("/proc/self/exe"),
                 QStringLiteral("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name()),
                 "--gtest_color=no"});
    if (!child.waitForStarted(30'000)) {
        return {{}, QStringLiteral("unshare (util-linux) could not be started: %1").arg(child.errorString())};
    }
    const bool ended = child.waitForFinished(240'000);
    const QString said = QString::fromLocal8Bit(child.readAll());
    if (!ended) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the child on the small disk did not finish in 240 s:\n" << said.toStdString();
        return {};
    }
    if (!said.contains("[ RUN      ]")) {
        return {{}, QStringLiteral("user and mount namespaces cannot be made here: %1").arg(said.trimmed())};
    }
    if (said.contains("[  SKIPPED ]")) return {{}, QStringLiteral("the child skipped:\n%1").arg(said)};
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                said.contains("[  PASSED  ] 1 test"))
        << "the test on the small disk failed:\n"
        << said.toStdString();
    return {};
}

// Bytes free to this user on the file system that holds `folder`.
inline qint64 Free_Bytes(const QString& folder)
{
    struct statvfs disk {};
    if (statvfs(QFile::encodeName(folder).constData(), &disk) != 0) return -1;
    return static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
}

inline qint64 Block_Bytes(const QString& folder)
{
    struct statvfs disk {};
    if (statvfs(QFile::encodeName(folder).constData(), &disk) != 0) return -1;
    return static_cast<qint64>(disk.f_frsize);
}

// Fills the disk with one file until `free_bytes` are left, to the block.
inline void Fill_Disk(const QString& filler, qint64 free_bytes)
{
    const qint64 fill = Free_Bytes(QFileInfo(filler).absolutePath()) - free_bytes;
    ASSERT_GE(fill, 0) << "the disk has fewer than " << free_bytes << " bytes free";
    const int file = open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0) << std::strerror(errno);
    const QByteArray bytes(static_cast<qsizetype>(fill), 'f');
    ASSERT_EQ(write(file, bytes.constData(), static_cast<std::size_t>(bytes.size())), fill) << std::strerror(errno);
    ASSERT_EQ(close(file), 0);
}

// Leaves the folder empty.
inline void Empty_Folder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        ASSERT_TRUE(dir.remove(name)) << name.toStdString();
    }
}

} // namespace skyloom::testing

#endif
