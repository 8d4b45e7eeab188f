// Closing the main window ends the program, whatever state the edit window
// is in; while the edit window's creation has the main window disabled, a
// close request is refused. Each case runs as a child process of this test,
// which then checks how the child ended. Also: without a display the
// program says so and stops.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "tests/support/recording_help_launcher.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

constexpr char Child_Flag[] = "--close-main-window-with-edit-window";

void Press(QWidget* window, const char* name)
{
    window->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

// The child: opens the edit window as the scenario says, types into a cell
// without committing, and asks the main window to close from the event loop,
// as its close box would.
int Run_Child(int argc, char** argv, const QString& scenario)
{
    QApplication app(argc, argv);
    Recording_Help_Launcher help;
    Form1 window(help);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 2;

    QPointer<Form2> edit;
    if (scenario != "absent") {
        Press(&window, "Command1");
        edit = window.Edit_Window();
        edit->findChild<QLineEdit*>(QStringLiteral("High_Mtn_Temp_Val"))->setText(QStringLiteral("7"));
        if (scenario == "hidden" || scenario == "shown again") Press(edit, "Command2");
        if (scenario == "shown again") Press(&window, "Command1");
    }

    QTimer::singleShot(0, &window, [&] {
        window.windowHandle()->close();
        if (scenario == "disabled") {
            std::printf("%s\n", window.isVisible() ? "refused while disabled" : "closed while disabled");
            Press(edit, "Command2");
            window.windowHandle()->close();
        }
    });
    const int status = QApplication::exec();
    std::printf("event loop ended; edit window %s; High Mountains Temp %d\n", edit ? "alive" : "gone",
                static_cast<int>(window.State().Terrain_Table[0].Temp));
    return status;
}

} // namespace

class Program_End_Test : public QObject {
    Q_OBJECT

private slots:
    void Closing_the_main_window_ends_the_program_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("output");
        const QString ended = "event loop ended; edit window gone; High Mountains Temp -10\n";
        QTest::newRow("no edit window") << "absent" << ended;
        QTest::newRow("edit window hidden") << "hidden" << ended;
        QTest::newRow("edit window shown again") << "shown again" << ended;
        QTest::newRow("main window disabled first") << "disabled" << "refused while disabled\n" + ended;
    }
    void Closing_the_main_window_ends_the_program()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, output);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Child_Flag), scenario});
        // A child that never ends is the failure this test looks for; the
        // wait only bounds it.
        const bool ended = child.waitForFinished(120000);
        if (!ended) child.kill();
        QVERIFY2(ended, "the program did not end when its main window closed");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QString printed = QString::fromLocal8Bit(child.readAllStandardOutput());
        printed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));  // a Windows child's line ends
        QCOMPARE(printed, output);
    }

#ifdef SKYLOOM_PROGRAM
    void Program_without_a_display_says_so_and_stops()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SKYLOOM_PROGRAM), {});
        const bool ended = program.waitForFinished(120000);
        if (!ended) program.kill();
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
                 QStringLiteral("Skyloom needs a graphical display, and none was found (DISPLAY is not set).\n"));
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }
#endif
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], Child_Flag) == 0) {
        return Run_Child(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    Program_End_Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_end_test.moc"
