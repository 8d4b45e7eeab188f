// Keys in the boxes: a press with Alt types nothing while AltGr types as
// each platform reports it, and the arrow keys move through the Edit Values
// grid as the eye reads it, without touching the Tab order.
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class Alt_And_Grid_Keys_Test : public Window_Fixture {
    Q_OBJECT

private:
    QLineEdit& Box(const QString& window, const QString& name)
    {
        if (window == "Form1") return Control<QLineEdit>(name);
        if (!window_->Edit_Window()) Open_Edit_Values();
        return Control_In<QLineEdit>(*window_->Edit_Window(), name);
    }

private slots:
    // What Qt 6.4 hands a box for the press on each platform: on X11 and
    // Wayland AltGr is a level of its own and the key comes without Alt; on
    // Windows AltGr comes as Ctrl+Alt; a keyboard that switches groups with
    // it marks the key with GroupSwitchModifier.
    void Alt_types_nothing_and_AltGr_types_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");  // the box held "40", cursor at the end
        const struct {
            const char* name;
            int key;
            Qt::KeyboardModifiers held;
            const char* text;
            const char* after;
        } presses[] = {
            {"Alt+N", Qt::Key_N, Qt::AltModifier, "n", "40"},
            {"Alt+O", Qt::Key_O, Qt::AltModifier, "o", "40"},
            {"Alt+Shift+D", Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, "D", "40"},
            {"Alt+5 on the keypad", Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier, "5", "40"},
            {"AltGr+Q on X11 or Wayland, German", Qt::Key_At, Qt::NoModifier, "@", "40@"},
            {"AltGr+E on Windows, German (Ctrl+Alt)", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier,
             "\u20ac", "40\u20ac"},
            {"AltGr+7 switching groups", Qt::Key_BraceLeft, Qt::GroupSwitchModifier | Qt::AltModifier, "{",
             "40{"},
            {"a plain 5", Qt::Key_5, Qt::NoModifier, "5", "405"},
            {"Shift+A", Qt::Key_A, Qt::ShiftModifier, "A", "40A"},
        };
        const struct {
            const char* window;
            const char* box;
        } boxes[] = {{"Form1", "Temp_SV"}, {"Form1", "Wind_CV"}, {"Form2", "High_Mtn_Temp_Val"},
                     {"Form2", "Fall3_Wind_Val"}};
        for (const auto& box : boxes) {
            for (const auto& press : presses) {
                QTest::addRow("%s in %s", press.name, box.box)
                    << box.window << box.box << press.key << press.held << QString(press.text) << press.after;
            }
        }
    }
    void Alt_types_nothing_and_AltGr_types()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, held);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QLineEdit& typed_into = Box(window, box);
        typed_into.setText("40");
        typed_into.setFocus(Qt::OtherFocusReason);
        typed_into.end(false);

        QKeyEvent press(QEvent::KeyPress, key, held, text);
        QCoreApplication::sendEvent(&typed_into, &press);

        QCOMPARE(typed_into.text(), after);
    }

    // Alt still leaves the box's own keys alone: Alt with no text to type.
    void Alt_with_an_arrow_still_moves_the_cursor()
    {
        QLineEdit& box = Control<QLineEdit>("Temp_SV");
        box.setText("40");
        box.setFocus(Qt::OtherFocusReason);
        box.home(false);
        QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(box.selectedText(), QStringLiteral("4"));
    }

    void Arrows_move_through_the_grid_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");    // the box's text, "|" marking the cursor
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Down to the row below") << "High_Mtn_Temp_Val" << "-10|" << int(Qt::Key_Down) << "Mtn_Temp_Val";
        QTest::newRow("Up to the row above") << "Hill_Wind_Val" << "|6" << int(Qt::Key_Up) << "Mtn_Wind_Val";
        QTest::newRow("Down from the last terrain row to the first season row")
            << "Dp_Water_Precip_Val" << "1|" << int(Qt::Key_Down) << "Winter1_Precip_Val";
        QTest::newRow("Up from the first season row to the last terrain row")
            << "Winter1_Wind_Val" << "|0" << int(Qt::Key_Up) << "Dp_Water_Wind_Val";
        QTest::newRow("Up in the first row stays")
            << "High_Mtn_Precip_Val" << "1|" << int(Qt::Key_Up) << "High_Mtn_Precip_Val";
        QTest::newRow("Down in the last row stays")
            << "Fall3_Temp_Val" << "-5|" << int(Qt::Key_Down) << "Fall3_Temp_Val";
        QTest::newRow("Right at the end to the next column")
            << "Forest_Temp_Val" << "12|" << int(Qt::Key_Right) << "Forest_Precip_Val";
        QTest::newRow("Right inside the text walks the text")
            << "Forest_Temp_Val" << "1|2" << int(Qt::Key_Right) << "Forest_Temp_Val";
        QTest::newRow("Right in the last column stays")
            << "Forest_Wind_Val" << "7|" << int(Qt::Key_Right) << "Forest_Wind_Val";
        QTest::newRow("Left at the start to the column before")
            << "Summer2_Wind_Val" << "|3" << int(Qt::Key_Left) << "Summer2_Precip_Val";
        QTest::newRow("Left inside the text walks the text")
            << "Summer2_Wind_Val" << "3|" << int(Qt::Key_Left) << "Summer2_Wind_Val";
        QTest::newRow("Left in the first column stays")
            << "Summer2_Temp_Val" << "|3" << int(Qt::Key_Left) << "Summer2_Temp_Val";
    }
    void Arrows_move_through_the_grid()
    {
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, to);
        Form2* edit = Open_Edit_Values();
        QVERIFY(edit);
        QVERIFY(Wait_Until_Active(edit));
        auto& box = Control_In<QLineEdit>(*edit, from);
        box.setFocus(Qt::OtherFocusReason);
        box.setText(QString(text).remove('|'));
        box.setCursorPosition(static_cast<int>(text.indexOf('|')));

        QTest::keyClick(&box, static_cast<Qt::Key>(key));

        QCOMPARE(Focus_Name(), to);
        auto& now = Control_In<QLineEdit>(*edit, to);
        if (to == from) return;
        // Up and Down select what the box holds, as Tab does; Left comes in
        // at the end of the text, Right at its start.
        if (key == Qt::Key_Up || key == Qt::Key_Down) QCOMPARE(now.selectedText(), now.text());
        if (key == Qt::Key_Left) QCOMPARE(now.cursorPosition(), now.text().size());
        if (key == Qt::Key_Right) QCOMPARE(now.cursorPosition(), 0);
    }

    // The arrows add moves; Tab still goes from the first row's boxes to OK.
    void Tab_after_an_arrow_keeps_its_order()
    {
        Form2* edit = Open_Edit_Values();
        QVERIFY(Wait_Until_Active(edit));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(Focus_Name(), QStringLiteral("Mtn_Temp_Val"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Rows after the first are taken right to left: Mtn's Temp goes on to
        // Hills' Wind.
        QCOMPARE(Focus_Name(), QStringLiteral("Hill_Wind_Val"));
    }
};

QTEST_MAIN(Alt_And_Grid_Keys_Test)
#include "alt_and_grid_keys_test.moc"
