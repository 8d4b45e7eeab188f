// Checks that the help viewer, installed into a prefix, finds the installed
// help file from a working directory that holds no help file, and shows
// each window's topic from it. Uses the viewer's own lookup, the code the
// installed skyloom-help runs, on the folders of the install whose prefix
// SKYLOOM_TEST_PREFIX names (an install prefix, or usr/ of the unpacked
// package). Checks too that both installed programs find the installed
// Wayland title bar plugin in their own plugin folder.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "help/help_file.h"

using namespace skyloom;

Q_DECLARE_METATYPE(skyloom::Skyloom_Program)

class Installed_Help_Test : public QObject {
    Q_OBJECT

private slots:
    void Installed_viewer_finds_installed_help_from_any_directory_data();
    void Installed_viewer_finds_installed_help_from_any_directory();
    void Installed_programs_find_the_installed_title_bar_data();
    void Installed_programs_find_the_installed_title_bar();
};

void Installed_Help_Test::Installed_viewer_finds_installed_help_from_any_directory_data()
{
    QTest::addColumn<QString>("context");
    QTest::newRow("main window, context 1") << QStringLiteral("1");
    QTest::newRow("Edit Values window, context 2") << QStringLiteral("2");
}

void Installed_Help_Test::Installed_viewer_finds_installed_help_from_any_directory()
{
    QFETCH(QString, context);
    const QString prefix = qEnvironmentVariable("SKYLOOM_TEST_PREFIX");
    QVERIFY2(!prefix.isEmpty(), "SKYLOOM_TEST_PREFIX names no install prefix");
    const QString viewer_dir = QDir(prefix).filePath(QStringLiteral(SKYLOOM_TEST_VIEWER_DIR));
    const QString installed_help =
        QDir(prefix).filePath(QStringLiteral(SKYLOOM_TEST_DATADIR "/skyloom/Skyloom.hlp"));
    QVERIFY2(QFileInfo(viewer_dir + QStringLiteral("/skyloom-help")).isExecutable(),
             qPrintable(viewer_dir + QStringLiteral(" holds no skyloom-help")));
    QVERIFY2(QFileInfo(installed_help).isFile(), qPrintable(installed_help + QStringLiteral(" is missing")));

    const QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QVERIFY(!QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("Skyloom.hlp"))));

    const Help_Page page = Load_Help_Page(
        QStringLiteral("Skyloom.hlp"), context,
        Help_Search_Dirs(Own_Folders_For(Skyloom_Program::Help_Viewer, viewer_dir, prefix)));

    QVERIFY2(page.Is_Topic, qPrintable(page.Html));
    QCOMPARE(QFileInfo(page.File_Path).canonicalFilePath(), QFileInfo(installed_help).canonicalFilePath());
}

void Installed_Help_Test::Installed_programs_find_the_installed_title_bar_data()
{
    QTest::addColumn<Skyloom_Program>("program");
    QTest::addColumn<QString>("program_dir");
    QTest::newRow("skyloom") << Skyloom_Program::Skyloom << QStringLiteral(SKYLOOM_TEST_BINDIR);
    QTest::newRow("skyloom-help") << Skyloom_Program::Help_Viewer << QStringLiteral(SKYLOOM_TEST_VIEWER_DIR);
}

void Installed_Help_Test::Installed_programs_find_the_installed_title_bar()
{
    QFETCH(Skyloom_Program, program);
    QFETCH(QString, program_dir);
    const QString prefix = qEnvironmentVariable("SKYLOOM_TEST_PREFIX");
    QVERIFY2(!prefix.isEmpty(), "SKYLOOM_TEST_PREFIX names no install prefix");
    const Own_Folders own = Own_Folders_For(program, QDir(prefix).filePath(program_dir), prefix);
    const QString plugin = QDir(own.Plugin_Dir).filePath(QStringLiteral(SKYLOOM_TEST_TITLE_BAR_PLUGIN));
    QVERIFY2(QFileInfo(plugin).isFile(), qPrintable(plugin + QStringLiteral(" is missing")));
    // Inside the prefix, not beside the program.
    QVERIFY(QFileInfo(own.Plugin_Dir).canonicalFilePath().startsWith(QFileInfo(prefix).canonicalFilePath() + u'/'));
}

QTEST_GUILESS_MAIN(Installed_Help_Test)
#include "installed_help_test.moc"
