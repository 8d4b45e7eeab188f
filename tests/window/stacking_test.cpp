// The Edit Values window comes back to the front whenever the main window is
// activated while the edit window's creation has it disabled, and only then.
// Activation is asked for the way a window manager's would reach Qt, on the
// offscreen platform; the real window systems are covered by the session
// tests beside this one.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "tests/support/window_fixture.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

class Stacking_Test : public Window_Fixture {
    Q_OBJECT

private slots:
    void Activating_the_disabled_main_window_activates_edit_values_data();
    void Activating_the_disabled_main_window_activates_edit_values();
    void Activating_the_enabled_main_window_leaves_it_active_data();
    void Activating_the_enabled_main_window_leaves_it_active();
};

void Stacking_Test::Activating_the_disabled_main_window_activates_edit_values_data()
{
    QTest::addColumn<int>("activations");
    QTest::newRow("once") << 1;
    QTest::newRow("again and again") << 3;
}

void Stacking_Test::Activating_the_disabled_main_window_activates_edit_values()
{
    QFETCH(int, activations);
    Form2* edit = Open_Edit_Values();
    QVERIFY(edit);
    QVERIFY(QTest::qWaitForWindowActive(edit));
    QVERIFY(!window_->isEnabled());
    QLineEdit* focused_box = qobject_cast<QLineEdit*>(edit->focusWidget());
    QVERIFY(focused_box);

    for (int time = 0; time < activations; ++time) {
        window_->windowHandle()->requestActivate();
        // The main window does become the focus window for a moment; the
        // edit window must then take the focus back by itself.
        QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == edit->windowHandle(); }));
        QCOMPARE(QApplication::activeWindow(), edit);
        QCOMPARE(edit->focusWidget(), focused_box);
        QVERIFY(!window_->isEnabled());
    }
    // Typing goes on in the box that had the focus.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QVERIFY(focused_box->text().endsWith(QLatin1Char('7')));
}

void Stacking_Test::Activating_the_enabled_main_window_leaves_it_active_data()
{
    // After each way out the main window is enabled again; the edit window
    // is hidden, or (after "Edit Values..." once more) shown beside an
    // enabled main window, and then the user may work in either.
    QTest::addColumn<QByteArray>("leave");
    QTest::addColumn<bool>("reopen");
    QTest::newRow("after OK") << QByteArray("Command1") << false;
    QTest::newRow("after Cancel") << QByteArray("Command2") << false;
    QTest::newRow("after the close box") << QByteArray() << false;
    QTest::newRow("shown again after OK") << QByteArray("Command1") << true;
    QTest::newRow("shown again after Cancel") << QByteArray("Command2") << true;
}

void Stacking_Test::Activating_the_enabled_main_window_leaves_it_active()
{
    QFETCH(QByteArray, leave);
    QFETCH(bool, reopen);
    Form2* edit = Open_Edit_Values();
    QVERIFY(edit);
    QVERIFY(QTest::qWaitForWindowActive(edit));
    if (leave.isEmpty())
        edit->close();
    else
        Click(*edit, QString::fromLatin1(leave));
    QVERIFY(window_->isEnabled());
    if (reopen) {
        Form2* again = Open_Edit_Values();
        QVERIFY(again);
        QVERIFY(QTest::qWaitForWindowActive(again));
        QVERIFY(window_->isEnabled());
    }

    window_->windowHandle()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Give a wrongly queued activation of the edit window time to arrive.
    QTest::qWait(50);
    QCOMPARE(QApplication::activeWindow(), window_.get());
}

QTEST_MAIN(Stacking_Test)
#include "stacking_test.moc"
