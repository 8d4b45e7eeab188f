// The main window driven through its real widgets: the first view, the
// option groups, Apply, Next Day, Restart, Help, typing, and the keys that
// must press nothing.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "model/entries.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// The order matters twice: the typed and expected lists of the Apply rows follow it, and Apply
// must write the boxes in it, current values before countdowns.
const QStringList Entry_Boxes = {"Temp_SV", "Precip_SV", "Wind_SV", "Temp_CV", "Precip_CV", "Wind_CV"};
const QStringList Totals = {"Temp_Mod", "Precip_Mod", "Wind_Mod"};
const QStringList Words = {"Temperature_Val", "Precipitation_Val", "Wind_Val"};
// This is the order in which Restart must write, and the expected texts of the Restart test are
// listed in the same order.
const QStringList Start_Controls = {"Day_Val", "Temperature_Val", "Precipitation_Val", "Wind_Val",
                                    "Temp_CV", "Precip_CV", "Wind_CV", "Temp_SV", "Precip_SV",
                                    "Wind_SV", "Temp_Mod", "Precip_Mod", "Wind_Mod"};

} // namespace

// Most tests follow one pattern: prepare the window, put a spy on Control_Written, press one
// control, then compare the names written and the texts shown. The spy has to come after the
// preparation, or the writes of the preparation would be counted too. The expected numbers assume
// the start state, with 10 in each current value and Option1 and Option13 on.
class Main_Window_Test : public Window_Fixture {
    Q_OBJECT

private:
    QStringList Texts(const QStringList& names) const
    {
        QStringList texts;
        for (const QString& name : names) texts << Text(name);
        return texts;
    }
    // Sets the three countdowns through the boxes and Apply.
    void Apply_Countdowns(const QStringList& countdowns)
    {
        Type_Into(Control<QLineEdit>("Temp_CV"), countdowns.at(0));
        Type_Into(Control<QLineEdit>("Precip_CV"), countdowns.at(1));
        Type_Into(Control<QLineEdit>("Wind_CV"), countdowns.at(2));
        Click("Command3");
    }

private slots:
    void First_view_shows_the_start_up_values()
    {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Skyloom"));
        QCOMPARE(Text("Day_Val"), QStringLiteral("0"));
        QCOMPARE(Texts(Words), QStringList({"---", "---", "---"}));
        QCOMPARE(Texts({"Temp_SV", "Precip_SV", "Wind_SV"}), QStringList({"10", "10", "10"}));
        // The start countdowns are random, so they are compared with the model's state and then
        // checked to lie in the range of one die, 1 to 6.
        const Weather_Triple& countdowns = window_->State().Change_In;
        QCOMPARE(Texts({"Temp_CV", "Precip_CV", "Wind_CV"}),
                 QStringList({QString::number(countdowns.Temp), QString::number(countdowns.Precip),
                              QString::number(countdowns.Wind)}));
        for (const QString& name : QStringList{"Temp_CV", "Precip_CV", "Wind_CV"}) {
            const int countdown = Text(name).toInt();
            QVERIFY2(countdown >= 1 && countdown <= 6, qPrintable(name + " shows " + Text(name)));
        }
        // With Option1 and Option13 on, the totals differ from the current values by -20, +1 and
        // +1, so three tens show as -10, 11 and 11. Later rows use the same differences.
        QCOMPARE(Texts(Totals), QStringList({"-10", "11", "11"}));
        // Options 1 to 12 are the seasons and 13 to 22 the terrains. They are separate groups, so
        // one option of each is on.
        for (int option = 1; option <= 22; ++option) {
            const QString name = QStringLiteral("Option%1").arg(option);
            QCOMPARE(Control<QRadioButton>(name).isChecked(), option == 1 || option == 13);
        }
        QCOMPARE(window_->Edit_Window(), nullptr);
    }

    void Option_click_writes_only_the_totals_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("season_on");
        QTest::addColumn<QString>("terrain_on");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("Summer (2)") << QStringList{"Option8"} << "Option8" << "Option13"
                                    << QStringList{"15", "11", "16"};
        // The second click changes only the terrain. Summer (2) stays in force, and the
        // temperature total goes from -10 to 15 and then to 30.
        QTest::newRow("Summer (2), then Desert") << QStringList{"Option8", "Option19"} << "Option8"
                                                 << "Option19" << QStringList{"30", "9", "10"};
        QTest::newRow("Deep Water") << QStringList{"Option22"} << "Option1" << "Option22"
                                    << QStringList{"-10", "10", "8"};
        QTest::newRow("Fall (3), then Hills") << QStringList{"Option12", "Option15"} << "Option12"
                                              << "Option15" << QStringList{"5", "10", "10"};
    }
    void Option_click_writes_only_the_totals()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, season_on);
        QFETCH(QString, terrain_on);
        QFETCH(QStringList, totals);
        // The expected state starts as a copy of the state before the clicks, so a change to any
        // other control in the snapshot fails the last comparison.
        QMap<QString, QString> expected = Snapshot(*window_);
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        QStringList expected_writes;
        // A click writes all three totals even where a number stays the same: Summer (2) leaves
        // precipitation at 11, yet Precip_Mod is written.
        for (const QString& option : clicks) {
            Click(option);
            expected_writes << Totals;
        }

        QCOMPARE(Written_Names(written), expected_writes);
        for (int i = 0; i < 3; ++i) expected[Totals.at(i)] = totals.at(i);
        // Both start options are marked off before the expected ones are marked on. Reversing this
        // would break the Deep Water row, where Option1 stays on.
        expected[QStringLiteral("Option1")] = "off";
        expected[QStringLiteral("Option13")] = "off";
        expected[season_on] = "on";
        expected[terrain_on] = "on";
        QCOMPARE(Snapshot(*window_), expected);
    }

    void Option_selection_runs_the_model_selection()
    {
        Click("Option8");
        Click("Option19");
        // The rows count from 0 within each group: Option8 is season row 7, and Option19 is
        // terrain row 19 - 13 = 6.
        QCOMPARE(window_->State().Season_Row, 7);
        QCOMPARE(window_->State().Terrain_Row, 6);
        QCOMPARE(window_->State().Season_Mod, window_->State().Season_Table[7]);
        QCOMPARE(window_->State().Terrain_Mod, window_->State().Terrain_Table[6]);
    }

    void Selection_by_accessibility_toggle_runs_it_too()
    {
        // A screen reader's toggle action turns the option on without a click.
        QSignalSpy written(window_.get(), &Form1::Control_Written);
        // toggle() emits toggled without clicked, a click on an option that is off emits both, and
        // a click on one already on emits only clicked. Each of the three must run the selection
        // exactly once.
        Control<QRadioButton>("Option8").toggle();
        QCOMPARE(Written_Names(written), Totals);
        QCOMPARE(Texts(Totals), QStringList({"15", "11", "16"}));
        // The next real click on the same option, now on, selects it once.
        written.clear();
        Click("Option8");
        QCOMPARE(Written_Names(written), Totals);
    }

    void Clicking_the_option_already_on_reselects_it_once()
    {
        Table_Texts cells = Table_Cell_Texts(window_->State());
        // The cells form one flat list with three to a row, the terrain rows before the season
        // rows. The index is therefore the first cell of the first season.
        cells[3 * Terrain_Rows + 0] = "-20";  // Winter (1) Temp
        Commit_Tables(window_->State(), cells);
        // Committing the tables does not touch the totals on the window. They keep the old value
        // until an option is selected.
        QCOMPARE(Text("Temp_Mod"), QStringLiteral("-10"));

        QSignalSpy written(window_.get(), &Form1::Control_Written);
        Click("Option1");
        QCOMPARE(Written_Names(written), Totals);
        QCOMPARE(Texts(Totals), QStringList({"-20", "11", "11"}));

        written.clear();
        // Moving to another option must still write the totals once, not a second time for the
        // option that goes off.
        Click("Option2");
        QCOMPARE(Written_Names(written), Totals);
        QCOMPARE(Text("Temp_Mod"), QStringLiteral("-15"));
    }

    void Typing_runs_nothing()
    {
        const QMap<QString, QString> before = Snapshot(*window_);
        QSignalSpy written(window_.get(), &Form1::Control_Written);
        QLineEdit* wind = &Control<QLineEdit>("Wind_SV");
        QTest::mouseClick(wind, Qt::LeftButton);
        // The mouse click may leave the cursor anywhere in the text, so End comes first. Two
        // Backspaces then remove the 10 before 250 is typed.
        QTest::keyClick(wind, Qt::Key_End);
        QTest::keyClick(wind, Qt::Key_Backspace);
        QTest::keyClick(wind, Qt::Key_Backspace);
        QTest::keyClicks(wind, QStringLiteral("250"));
        QTest::keyClick(wind, Qt::Key_Tab);

        QCOMPARE(written.count(), 0);
        QMap<QString, QString> expected = before;
        // 250 stays although it is above the limit of 100, because neither typing nor leaving the
        // box with Tab clamps the text. That happens on Apply.
        expected[QStringLiteral("Wind_SV")] = "250";
        QCOMPARE(Snapshot(*window_), expected);
    }

    void Apply_commits_the_typed_texts_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("current value above the range")
            << QStringList{"10", "10", "250", "3", "4", "5"} << QStringList{"10", "10", "100", "3", "4", "5"}
            << QStringList{"-10", "11", "101"} << QStringList{"Cool", "None", "Extreme"};
        // Ties go to the even number: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A result of zero
        // from -0.4 must show as 0 without a sign. The totals follow from the rounded values, for
        // example 2 - 20 = -18.
        QTest::newRow("halves go to the even neighbour")
            << QStringList{"2.5", "3.5", "-2.5", "0.6", "1.5", "-0.4"}
            << QStringList{"2", "4", "-2", "1", "2", "0"} << QStringList{"-18", "5", "-1"}
            << QStringList{"Cold", "None", "None"};
        // A text that begins with a number counts as that number, so 12abc gives 12, while texts
        // with no leading number give 0.
        QTest::newRow("text without a number counts as 0")
            << QStringList{"abc", "", "-", "x", "  ", "12abc"} << QStringList{"0", "0", "0", "0", "0", "12"}
            << QStringList{"-20", "1", "1"} << QStringList{"Cold", "None", "None"};
        // The two kinds of box have different lower limits: current values run from -100 to 100,
        // countdowns from 0 to 100. So -100.5 becomes -100 but the countdown -150 becomes 0.
        QTest::newRow("clamped before rounding")
            << QStringList{"100.5", "-100.5", "99.5", "150", "-150", "1e3"}
            << QStringList{"100", "-100", "100", "100", "0", "100"} << QStringList{"80", "-99", "101"}
            << QStringList{"Very Hot", "None", "Extreme"};
        // Blanks inside the text are dropped too, so the digits 1 and 2 join to 12. 4e1 is read as
        // 40, which gives a precipitation total of 41.
        QTest::newRow("blanks removed, exponents read")
            << QStringList{" 1 2 ", "4e1", "+7", " 3 ", "2", "6"} << QStringList{"12", "40", "7", "3", "2", "6"}
            << QStringList{"-8", "41", "8"} << QStringList{"Cool", "Fair", "None"};
    }
    void Apply_commits_the_typed_texts()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, words);
        for (int i = 0; i < Entry_Boxes.size(); ++i) Type_Into(Control<QLineEdit>(Entry_Boxes.at(i)), typed.at(i));
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        Click("Command3");

        // Apply writes all twelve controls in this order, even a box whose text was already right,
        // such as the 10 in the first row. Day_Val is not among them.
        QCOMPARE(Written_Names(written), Entry_Boxes + Totals + Words);
        QCOMPARE(Texts(Entry_Boxes), entries);
        QCOMPARE(Texts(Totals), totals);
        QCOMPARE(Texts(Words), words);
        QCOMPARE(Text("Day_Val"), QStringLiteral("0"));
    }

    void Next_Day_writes_its_controls_in_order_data()
    {
        QTest::addColumn<QStringList>("countdowns");
        QTest::addColumn<QList<int>>("dice");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QStringList>("shown");  // the six boxes, the totals, the words

        // A value whose countdown is 0 takes four dice: three for the change and one for the new
        // countdown. Temperature gets 6+6+6 = 18, up by four to 14, then countdown 3.
        // Precipitation gets 3+3+4 = 10, no change, then 2. Wind gets 1+1+1 = 3, down by four to
        // 6, then 5. Precip_SV is missing from the writes because its value did not change.
        QTest::newRow("all three roll, precipitation by nothing")
            << QStringList{"0", "0", "0"} << QList<int>{6, 6, 6, 3, 3, 3, 4, 2, 1, 1, 1, 5}
            << QStringList{"Day_Val",  "Temp_SV",  "Temp_CV",         "Precip_CV",
                           "Wind_SV",  "Wind_CV",  "Temp_Mod",        "Precip_Mod",
                           "Wind_Mod", "Temperature_Val", "Precipitation_Val", "Wind_Val"}
            << QStringList{"14", "10", "6", "3", "2", "5", "-6", "11", "7", "Cool", "None", "None"};
        // A countdown above 0 only drops by one. The one that goes from 1 to 0 does not roll on
        // the same day, so no dice are needed.
        QTest::newRow("countdowns running down")
            << QStringList{"3", "1", "2"} << QList<int>{}
            << QStringList{"Day_Val",  "Temp_CV",         "Precip_CV",         "Wind_CV", "Temp_Mod",
                           "Precip_Mod", "Wind_Mod", "Temperature_Val", "Precipitation_Val", "Wind_Val"}
            << QStringList{"10", "10", "10", "2", "0", "1", "-10", "11", "11", "Cool", "None", "None"};
        // Wind takes 6+6+5 = 17, up by three to 13, and its new countdown is 1. The other two only
        // count down from 4 to 3.
        QTest::newRow("only wind rolls, by three")
            << QStringList{"4", "4", "0"} << QList<int>{6, 6, 5, 1}
            << QStringList{"Day_Val",  "Temp_CV",  "Precip_CV",       "Wind_SV",           "Wind_CV",
                           "Temp_Mod", "Precip_Mod", "Wind_Mod", "Temperature_Val", "Precipitation_Val",
                           "Wind_Val"}
            << QStringList{"10", "10", "13", "3", "3", "1", "-10", "11", "14", "Cool", "None", "None"};
    }
    void Next_Day_writes_its_controls_in_order()
    {
        QFETCH(QStringList, countdowns);
        QFETCH(QList<int>, dice);
        QFETCH(QStringList, writes);
        QFETCH(QStringList, shown);
        Apply_Countdowns(countdowns);
        window_->State().Random.Script(Draws_For(dice));
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        Click("Command4");

        QCOMPARE(Written_Names(written), writes);
        QCOMPARE(Text("Day_Val"), QStringLiteral("1"));
        QCOMPARE(Texts(Entry_Boxes + Totals + Words), shown);
        // Equal counts show that the day used every scripted die and asked for no more.
        QCOMPARE(window_->State().Random.Draws_Taken(), static_cast<std::size_t>(dice.size()));
    }

    void Next_Day_moves_a_typed_current_value_from_its_text()
    {
        Apply_Countdowns({"0", "5", "5"});
        // Apply is not pressed, so the box holds 25 while the model still holds 10.
        Type_Into(Control<QLineEdit>("Temp_SV"), QStringLiteral("25"));
        window_->State().Random.Script(Draws_For({5, 4, 4, 2}));  // 13: up by one

        Click("Command4");

        QCOMPARE(Text("Temp_SV"), QStringLiteral("26"));
        // The roll moves both by one, each from its own number: the box from 25 to 26 and the
        // model from 10 to 11. The total is built from the model, 11 - 20 = -9.
        QCOMPARE(window_->State().Current_Value.Temp, 11);
        QCOMPARE(Text("Temp_Mod"), QStringLiteral("-9"));
    }

    void Next_Day_leaves_a_box_alone_when_the_roll_changes_nothing()
    {
        Apply_Countdowns({"0", "5", "5"});
        QLineEdit* temp = &Control<QLineEdit>("Temp_SV");
        Type_Into(*temp, QStringLiteral("abc"));
        // Home and Right put the cursor at 1, a place it would not keep if the box were written
        // again, since setText moves it to the end.
        QTest::keyClick(temp, Qt::Key_Home);
        QTest::keyClick(temp, Qt::Key_Right);
        window_->State().Random.Script(Draws_For({3, 3, 4, 2}));  // 10: no change

        Click("Command4");

        QCOMPARE(temp->text(), QStringLiteral("abc"));
        QCOMPARE(temp->cursorPosition(), 1);
        // setText also clears the undo history, so an available undo shows that the typed text was
        // never replaced, not even by an equal one. The countdown of 2 below proves that the roll
        // did take place.
        QVERIFY(temp->isUndoAvailable());
        QCOMPARE(Text("Temp_CV"), QStringLiteral("2"));
    }

    void Restart_writes_the_thirteen_start_controls()
    {
        Click("Option8");
        Click("Option19");
        // These two days use unscripted dice. Their results do not matter, because Restart must
        // overwrite whatever they leave.
        Click("Command4");
        Click("Command4");
        Type_Into(Control<QLineEdit>("Precip_SV"), QStringLiteral("40"));
        // The script is set after the two days so that its three dice go to the new countdowns 2,
        // 5 and 1.
        window_->State().Random.Script(Draws_For({2, 5, 1}));
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        Click("Command5");

        QCOMPARE(Written_Names(written), Start_Controls);
        // The values return to 10 but the chosen options stay, so the totals are those of Summer
        // (2) and Desert, 30, 9 and 10, and not the start-up ones.
        QCOMPARE(Texts(Start_Controls), QStringList({"2", "---", "---", "---", "2", "5", "1", "10", "10",
                                                     "10", "30", "9", "10"}));
        QVERIFY(Control<QRadioButton>("Option8").isChecked());
        QVERIFY(Control<QRadioButton>("Option19").isChecked());
    }

    void Help_asks_for_context_1_and_changes_nothing()
    {
        const QMap<QString, QString> before = Snapshot(*window_);
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        Click("Command6");
        // The second click shows that a request can be repeated: the first one must not leave the
        // button or the window blocked.
        Click("Command6");

        QCOMPARE(help_.contexts, std::vector<int>({1, 1}));
        QCOMPARE(written.count(), 0);
        QCOMPARE(Snapshot(*window_), before);
        QVERIFY(window_->isEnabled());
        QCOMPARE(window_->Edit_Window(), nullptr);
    }

    void Enter_and_Esc_press_nothing_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("Next Day button") << "Command4";
        QTest::newRow("Edit Values button") << "Command1";
        QTest::newRow("Apply button") << "Command3";
        QTest::newRow("Current Value box") << "Temp_SV";
        QTest::newRow("season option") << "Option1";
    }
    void Enter_and_Esc_press_nothing()
    {
        QFETCH(QString, focused);
        // Keyboard focus takes effect only in an active window, so without this wait the focus
        // check below could fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QWidget* control = &Control(focused);
        control->setFocus(Qt::TabFocusReason);
        const QMap<QString, QString> before = Snapshot(*window_);
        QSignalSpy written(window_.get(), &Form1::Control_Written);

        // Return and the keypad's Enter are different key codes in Qt, so both are sent.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(control, key);

        QCOMPARE(Focus_Name(), focused);
        QCOMPARE(written.count(), 0);
        QCOMPARE(Snapshot(*window_), before);
        // A press could also act without writing a control, by opening the edit window or asking
        // for help. This check and the next cover those two.
        QCOMPARE(window_->Edit_Window(), nullptr);
        QVERIFY(help_.contexts.empty());
    }

    void Boxes_take_text_beyond_32767_characters()
    {
        const QString long_text(40000, QLatin1Char('7'));
        QGuiApplication::clipboard()->setText(long_text);
        QLineEdit* box = &Control<QLineEdit>("Temp_SV");
        QTest::mouseClick(box, Qt::LeftButton);
        // Selecting everything first makes the paste replace the old 10, so the length must be
        // exactly 40,000.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), long_text.size());

        Click("Command3");
        // Apply reads the whole 40,000-digit number and clamps it to the upper limit.
        QCOMPARE(box->text(), QStringLiteral("100"));
    }
};

QTEST_MAIN(Main_Window_Test)
#include "main_window_test.moc"
