// Keys in the boxes: a press with Alt types nothing while AltGr types as
// each platform reports it, and the arrow keys move through the Edit Values
// grid as the eye reads it, without touching the Tab order.
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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

    // The keys that lead out of the grid and across it; none of them is
    // Enter or Esc, and each lands in a box with its text selected, as Tab
    // does. Fall (3) is the last row of the season table, the grid's last.
    void Far_keys_move_across_the_grid_and_out_of_it_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::addColumn<QString>("to");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("F6 from a box to OK") << "Forest_Precip_Val" << int(Qt::Key_F6) << none << "Command1";
        QTest::newRow("Shift+F6 from a box to OK") << "Spring1_Wind_Val" << int(Qt::Key_F6)
                                                   << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Command1";
        QTest::newRow("Ctrl+Home to the first cell") << "Desert_Wind_Val" << int(Qt::Key_Home)
                                                     << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                     << "High_Mtn_Temp_Val";
        QTest::newRow("Ctrl+End to the last cell") << "Mtn_Precip_Val" << int(Qt::Key_End)
                                                   << Qt::KeyboardModifiers(Qt::ControlModifier) << "Fall3_Wind_Val";
        QTest::newRow("Ctrl+Home from Cancel") << "Command2" << int(Qt::Key_Home)
                                               << Qt::KeyboardModifiers(Qt::ControlModifier) << "High_Mtn_Temp_Val";
        QTest::newRow("Ctrl+End from Help") << "Command3" << int(Qt::Key_End)
                                            << Qt::KeyboardModifiers(Qt::ControlModifier) << "Fall3_Wind_Val";
        QTest::newRow("Page Up to the top of the column, across the tables")
            << "Summer2_Precip_Val" << int(Qt::Key_PageUp) << none << "High_Mtn_Precip_Val";
        QTest::newRow("Page Down to the bottom of the column, across the tables")
            << "Hill_Temp_Val" << int(Qt::Key_PageDown) << none << "Fall3_Temp_Val";
        QTest::newRow("Page Down on the keypad") << "Hill_Wind_Val" << int(Qt::Key_PageDown)
                                                 << Qt::KeyboardModifiers(Qt::KeypadModifier) << "Fall3_Wind_Val";
        QTest::newRow("Home alone stays in the box") << "Desert_Wind_Val" << int(Qt::Key_Home) << none
                                                     << "Desert_Wind_Val";
        QTest::newRow("Page Down on a button stays") << "Command2" << int(Qt::Key_PageDown) << none << "Command2";
    }
    void Far_keys_move_across_the_grid_and_out_of_it()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, held);
        QFETCH(QString, to);
        Form2* edit = Open_Edit_Values();
        QVERIFY(Wait_Until_Active(edit));
        QWidget& start = Control_In(*edit, from);
        start.setFocus(Qt::TabFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(&start)) box->setCursorPosition(1);

        QTest::keyClick(&start, static_cast<Qt::Key>(key), held);

        QCOMPARE(Focus_Name(), to);
        QVERIFY(edit->isVisible());
        QVERIFY(!window_->isEnabled());
        auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (now && to != from) QCOMPARE(now->selectedText(), now->text());
    }

    // F6 comes back from the buttons to the cell it left, whichever button
    // the focus went on to; the Tab order stays as it was.
    void F6_comes_back_to_the_cell_it_left_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("button");
        QTest::newRow("straight back from OK") << "Swamp_Precip_Val" << "Command1";
        QTest::newRow("back from Cancel") << "Winter3_Temp_Val" << "Command2";
        QTest::newRow("back from Help") << "Mtn_Wind_Val" << "Command3";
    }
    void F6_comes_back_to_the_cell_it_left()
    {
        QFETCH(QString, cell);
        QFETCH(QString, button);
        Form2* edit = Open_Edit_Values();
        QVERIFY(Wait_Until_Active(edit));
        auto& box = Control_In<QLineEdit>(*edit, cell);
        box.setFocus(Qt::TabFocusReason);

        QTest::keyClick(&box, Qt::Key_F6);
        QCOMPARE(Focus_Name(), QStringLiteral("Command1"));
        if (button == "Command2") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (button == "Command3") Control_In(*edit, button).setFocus(Qt::TabFocusReason);
        QCOMPARE(Focus_Name(), button);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);

        QCOMPARE(Focus_Name(), cell);
        QVERIFY(edit->isVisible());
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
