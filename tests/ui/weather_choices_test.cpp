// The weather choices of the context menu through the real window: Steady
// Climate, Name Conditions, the units, Copy With Totals and the forecast;
// what the copied line and speech say with each, and that a forecast comes
// true when its days are played.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "campaign/campaign_document.h"
#include "model/calendar.h"
#include "model/conditions.h"
#include "model/units.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/accessibility/accessibility.h"
#include "ui/campaign_actions.h"
#include "ui/choice_actions.h"
#include "ui/forecast_dialog.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// Opens a copy when asked, and keeps what was refused.
class Yes_Dialogs final : public Campaign_Dialogs {
public:
    // The reasons in the order they were shown. Choices_are_kept_in_the_campaign_file reads them
    // after the dialogs have been handed over to the second window.
    QStringList refusals;

    // The path and day questions go unanswered: the one test that uses these dialogs gives its
    // path straight to Save_File and Open_File.
    QString Open_Path(QWidget&, const QString&) override { return {}; }
    QString Save_Path(QWidget&, File_Kind, const QString&) override { return {}; }
    std::optional<int> Ask_Days(QWidget&, int, int) override { return std::nullopt; }
    void Show_Refusal(QWidget&, const QString&, const QString& reason) override { refusals << reason; }
    bool Ask(QWidget&, const QString&, const QString&, const QString&) override { return true; }
    void Show_Notice(QWidget&, const QString&, const QString&) override {}
};

// Joins the names in the order given, so "Heat Wave, Calm" also checks which comes first. No
// conditions give an empty string, and no pointer may be null.
QString Names_Of(const std::vector<const Condition*>& conditions)
{
    QStringList names;
    for (const Condition* condition : conditions) names << From_Model(condition->Name);
    return names.join(", ");
}

// The degrees of the day the state shows, as the model gives them.
QString Degrees_Now(const Model_State& state, Temperature_Unit unit)
{
    // The unit is the caller's, not the one the window has chosen, so the expected degrees do not
    // lean on the choice under test. A day without degrees gives an empty string.
    const std::optional<int> degrees = Degrees_On(Entry_Of(state, Log_Cause::Next_Day), unit);
    return degrees ? From_Model(Format_Degrees(*degrees, unit)) : QString();
}

} // namespace

// Each test drives the fixture's window by keys, clicks or its actions, then compares the
// document, the checked actions, the clipboard and the last sentence heard. Expected texts are
// mostly built from the model's state and the window's own read-outs, so that no rolled weather is
// written into the tests.
class Weather_Choices_Test : public Window_Fixture {
    Q_OBJECT

private:
    // Held by the test object, so the folder lasts through all the tests and is removed with it.
    QTemporaryDir state_folder_;

    Choice_Actions& Choices() { return window_->Actions().Choices(); }
    // The choices' keys all go with Ctrl+Shift.
    void Key_Outside(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier)
    {
        // The base's name is needed here: this method hides it, and an unqualified call would call
        // itself without end. Tests pass Ctrl alone for the copy and hear-again keys.
        Window_Fixture::Key_Outside(key, modifiers);
    }
    // A very hot, dry and still day: a Heat Wave and a Calm.
    void Make_Heat_Wave()
    {
        Type_Into(Control<QLineEdit>("Temp_SV"), "100");
        Type_Into(Control<QLineEdit>("Precip_SV"), "-100");
        Type_Into(Control<QLineEdit>("Wind_SV"), "-100");
        Click("Command3");
        // A failed comparison returns from this helper only; the test that called it goes on, with
        // the failure recorded.
        QCOMPARE(Names_Of(Conditions_On(window_->State())), QStringLiteral("Heat Wave, Calm"));
    }
    // Returns a copy, so a test calls it again after each key instead of keeping an old answer.
    Display_Choices Display() const { return window_->Document().Display(); }

private slots:
    // Qt Test runs this once before the first test function, so what is kept under the state home
    // goes to the temporary folder and not to the user's own.
    void initTestCase() { qputenv("XDG_STATE_HOME", QFile::encodeName(state_folder_.path())); }

    void Menu_offers_each_choice_with_its_key_and_all_are_off()
    {
        // The menu stays open while its items and the Units submenu are looked through, and is
        // closed near the end of the test.
        window_->Actions().Popup_Menu(window_->mapToGlobal(QPoint(10, 10)));
        QMenu* menu = window_->Actions().Menu();
        QVERIFY(menu);
        struct Item {
            QString text;
            QString key;
        };
        // The dots of "Forecast…" are the single ellipsis character; three full stops would not
        // match the action's text.
        const Item items[] = {{"Steady Climate", "Ctrl+Shift+T"}, {"Name Conditions", "Ctrl+Shift+K"},
                              {"Copy With Totals", "Ctrl+Shift+L"}, {"Forecast…", "Ctrl+Shift+W"}};
        for (const Item& item : items) {
            QAction* found = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text() == item.text) found = action;
            }
            // An item that is missing leaves the pointer null; the check names it and stops before
            // the pointer is used.
            QVERIFY2(found, qPrintable(item.text));
            QCOMPARE(found->shortcut().toString(), item.key);
            QVERIFY(!found->isChecked());
        }
        QMenu* units = menu->findChild<QMenu*>("Units_Menu");
        QVERIFY(units);
        QCOMPARE(units->menuAction()->text(), QStringLiteral("Units"));
        QStringList texts;
        for (QAction* action : units->actions()) {
            // The check mark is folded into the text, so one list comparison covers captions,
            // order and which unit is chosen: "No Units on" and the rest bare. Separators are left
            // out.
            if (!action->isSeparator()) texts << action->text() + (action->isChecked() ? " on" : "");
        }
        QCOMPARE(texts, QStringList({"No Units on", "Celsius (°C)", "Fahrenheit (°F)", "Next Unit"}));
        // Heard as seen, each item with its key.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(units);
        QVERIFY(read);
        QStringList heard;
        for (int i = 0; i < read->childCount(); ++i) {
            QAccessibleInterface* item = read->child(i);
            if (item && item->role() != QAccessible::Separator) heard << item->text(QAccessible::Name);
        }
        // Menu_Item_Accessible adds the shortcut to the caption, with a space between. The three
        // units carry no key and are heard by caption alone, and "No Units" has no " on", since
        // being checked is a state and not part of the name.
        QCOMPARE(heard, QStringList({"No Units", "Celsius (°C)", "Fahrenheit (°F)", "Next Unit Ctrl+Shift+G"}));
        menu->close();
        // The choices live in two places: the drift among the campaign's rules, the others among
        // the display choices, whose default values are all off.
        QCOMPARE(window_->Document().Rules().Drift, Drift_Mode::Free);
        QCOMPARE(Display(), Display_Choices{});
    }

#if defined(SKYLOOM_HELP_SOURCE)
    // The help's table of the menu's keys gives each choice the key it has.
    void Help_lists_each_choice_with_its_key()
    {
        QFile help(QStringLiteral(SKYLOOM_HELP_SOURCE));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(help.readAll());
        // The row must stand in the help exactly so, with no space or line break between its tags.
        const auto row = [](const QString& item, const QString& key) {
            return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(item, key);
        };
        for (QAction* action : {&Choices().Steady_Action(), &Choices().Conditions_Action(), &Choices().Totals_Action(),
                                &Choices().Forecast_Action()}) {
            // The help writes the ellipsis as an entity, so "Forecast…" is looked for as
            // "Forecast&hellip;".
            const QString item = QString(action->text()).replace(u'…', QStringLiteral("&hellip;"));
            QVERIFY2(text.contains(row(item, action->shortcut().toString())), qPrintable(item));
        }
        // The key for the next unit has a sentence of its own in the help's table, not a row in
        // the form above.
        QVERIFY(text.contains(QStringLiteral("<td>%1 steps to the next unit</td>")
                                  .arg(Choices().Next_Unit_Action().shortcut().toString())));
    }
#endif

    void Keys_turn_each_choice_on_and_off_and_say_so_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("steady") << int(Qt::Key_T) << "Steady climate on:" << "Steady climate off:";
        QTest::newRow("conditions") << int(Qt::Key_K) << "Name Conditions on:" << "Name Conditions off:";
        QTest::newRow("totals") << int(Qt::Key_L) << "Copy With Totals on:" << "Copy With Totals off:";
    }
    void Keys_turn_each_choice_on_and_off_and_say_so()
    {
        QFETCH(int, key);
        QFETCH(QString, on);
        QFETCH(QString, off);
        // Asks the document and not the action, so that the loop below can tell a choice that
        // changed from a menu item that merely shows it.
        const auto chosen = [this, key] {
            switch (key) {
            case Qt::Key_T: return window_->Document().Rules().Drift == Drift_Mode::Steady;
            case Qt::Key_K: return Display().Name_Conditions;
            default: return Display().Copy_Totals;
            }
        };
        QAction& action = key == Qt::Key_T   ? Choices().Steady_Action()
                          : key == Qt::Key_K ? Choices().Conditions_Action()
                                             : Choices().Totals_Action();
        // The same key pressed twice: the first press must turn the choice on, the second off
        // again.
        for (const bool now : {true, false}) {
            Key_Outside(key);
            QCOMPARE(chosen(), now);
            QCOMPARE(action.isChecked(), now);
            // Only the opening words are fixed; what follows the colon is left open.
            QVERIFY2(Heard().startsWith(now ? on : off), qPrintable(Heard()));
        }
    }

    void Unit_key_steps_through_the_units_and_says_which()
    {
        Make_Heat_Wave();
        const Model_State& state = window_->State();
        // Three presses go once round: from no units to Celsius, to Fahrenheit and back to none.
        const struct {
            Temperature_Unit unit;
            QString heard;
        } steps[] = {
            {Temperature_Unit::Celsius, "Temperatures in degrees Celsius. Today %1."},
            {Temperature_Unit::Fahrenheit, "Temperatures in degrees Fahrenheit. Today %1."},
            {Temperature_Unit::None, "No units: the temperature is given in words alone."},
        };
        for (const auto& step : steps) {
            Key_Outside(Qt::Key_G);
            QCOMPARE(Display().Unit, step.unit);
            QVERIFY(Choices().Unit_Action(step.unit).isChecked());
            // The sentence for no units has no %1, and QString::arg would warn about a missing
            // place marker.
            const QString expected = step.unit == Temperature_Unit::None
                                         ? step.heard
                                         : step.heard.arg(Degrees_Now(state, step.unit));
            QCOMPARE(Heard(), expected);
        }
        // The menu's own items choose one directly.
        Choices().Unit_Action(Temperature_Unit::Fahrenheit).trigger();
        // The loop ended at no units, so reaching Fahrenheit in one step shows that the item does
        // not go by way of Celsius.
        QCOMPARE(Display().Unit, Temperature_Unit::Fahrenheit);
        QVERIFY(!Choices().Unit_Action(Temperature_Unit::None).isChecked());
    }

    // The copied line: the date, then the conditions, then the words, each
    // with its degrees and total only when they are chosen.
    void Copied_line_gives_what_is_chosen_data()
    {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("totals");
        // A row holds only the markers for what it chooses. The numbers need not start at 1,
        // because QString::arg fills the lowest marker left.
        QTest::addColumn<QString>("line");  // %1 date, %2 degrees, %3 to %5 the totals
        const QString day = "Day 0 (Winter (1), High Mountains):";
        QTest::newRow("nothing chosen") << false << false << 0 << false
                                        << day + " Temperature Very Hot. Precipitation None. Wind None.";
        QTest::newRow("totals") << false << false << 0 << true
                                << day + " Temperature Very Hot, %3. Precipitation None, %4. Wind None, %5.";
        QTest::newRow("celsius") << false << false << 1 << false
                                 << day + " Temperature Very Hot (%2). Precipitation None. Wind None.";
        QTest::newRow("named") << false << true << 0 << false
                               << "Heat Wave, Calm. " + day + " Temperature Very Hot. Precipitation None. Wind None.";
        QTest::newRow("everything") << true << true << 2 << true
                                    << "%1: Heat Wave, Calm. " + day +
                                           " Temperature Very Hot (%2), %3. Precipitation None, %4. Wind None, %5.";
    }
    void Copied_line_gives_what_is_chosen()
    {
        QFETCH(bool, calendar);
        QFETCH(bool, named);
        QFETCH(int, unit);
        QFETCH(bool, totals);
        QFETCH(QString, line);
        Make_Heat_Wave();
        // The last number is the day: {2, 2, 29} is read out as "29 Frostmoon, Year 2". The
        // calendar must be found, as the result is dereferenced at once.
        if (calendar) window_->Document().Set_Calendar(Campaign_Calendar{*Find_Calendar("Loom Reckoning"), {2, 2, 29}});
        if (named) Key_Outside(Qt::Key_K);
        // The column is both the number of presses and the value of the enum: 2 means two presses
        // and Fahrenheit. The enum's order must therefore stay the order of the key's steps, with
        // None at 0.
        for (int step = 0; step < unit; ++step) Key_Outside(Qt::Key_G);
        if (totals) Key_Outside(Qt::Key_L);
        const Temperature_Unit chosen = static_cast<Temperature_Unit>(unit);
        QString expected = line;
        // Date, degrees and totals must be filled in this order. In the "totals" row the first two
        // are skipped, so %3 is the lowest marker and takes the temperature's total; in
        // "everything" the date takes %1 and the degrees %2 first.
        if (calendar) expected = expected.arg(QStringLiteral("29 Frostmoon, Year 2"));
        if (chosen != Temperature_Unit::None) expected = expected.arg(Degrees_Now(window_->State(), chosen));
        if (totals) expected = expected.arg(Text("Temp_Mod"), Text("Precip_Mod"), Text("Wind_Mod"));
        Key_Outside(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(Heard(), "Copied: " + expected);
        // The totals come from the window itself, so dashes standing there would be equal on both
        // sides above; this catches them.
        QVERIFY(!expected.contains("---"));
    }

    void Speech_names_conditions_and_degrees_only_when_chosen()
    {
        Make_Heat_Wave();
        // Off: the hear-again key and Next Day say only what they always did.
        Key_Outside(Qt::Key_W, Qt::ControlModifier);
        const QString plain = Heard();
        QVERIFY(!plain.contains("Heat Wave") && !plain.contains("°"));
        Click("Command4");
        QVERIFY2(!Heard().contains("Conditions"), qPrintable(Heard()));

        Key_Outside(Qt::Key_K);
        Key_Outside(Qt::Key_G);
        Click("Command4");
        // Read after the click, since the conditions wanted are those of the day just reached.
        const QString conditions = Names_Of(Conditions_On(window_->State()));
        QVERIFY(!conditions.isEmpty());
        QVERIFY2(Heard().endsWith(QStringLiteral(" Conditions: %1.").arg(conditions)), qPrintable(Heard()));
        // Called directly with the number of days, so no dialog has to be answered.
        window_->Actions().Advance(2);
        QVERIFY2(Heard().startsWith("Advanced 2 days. "), qPrintable(Heard()));
        QVERIFY2(Heard().endsWith(QStringLiteral(" Conditions: %1.").arg(Names_Of(Conditions_On(window_->State())))),
                 qPrintable(Heard()));

        Key_Outside(Qt::Key_W, Qt::ControlModifier);
        const QString whole = Heard();
        // The total is expected here although Copy With Totals was not turned on in this test:
        // that choice concerns the copied line.
        QVERIFY2(whole.contains(QStringLiteral("Temperature %1 (%2), %3.")
                                    .arg(Text("Temperature_Val"), Degrees_Now(window_->State(), Temperature_Unit::Celsius),
                                         Text("Temp_Mod"))),
                 qPrintable(whole));
        for (const Condition* condition : Conditions_On(window_->State())) {
            QVERIFY2(whole.contains(From_Model(condition->Name) + ". Travel: " + From_Model(condition->Travel)),
                     qPrintable(whole));
            QVERIFY(whole.contains("Camping: " + From_Model(condition->Camping)));
        }
        // Off again, the hear-again key is as it was.
        Key_Outside(Qt::Key_K);
        // Two presses, as the unit stands at Celsius: on to Fahrenheit, then to none.
        Key_Outside(Qt::Key_G);
        Key_Outside(Qt::Key_G);
        Key_Outside(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!Heard().contains("Travel:") && !Heard().contains("°"));
    }

    // What the forecast lists is what the next three Next Days show, with
    // the season following a calendar across a step's boundary.
    void Forecast_comes_true_data()
    {
        QTest::addColumn<bool>("steady");
        QTest::newRow("free drift") << false;
        QTest::newRow("steady climate") << true;
    }
    void Forecast_comes_true()
    {
        QFETCH(bool, steady);
        Campaign_Document& document = window_->Document();
        document.Set_Calendar(Campaign_Calendar{*Find_Calendar("Loom Reckoning"), {1, 1, 1}});
        QVERIFY(document.Set_Season_Follows(true));
        if (steady) Key_Outside(Qt::Key_T);
        Key_Outside(Qt::Key_K);
        Key_Outside(Qt::Key_G);
        window_->Actions().Advance(28);  // days 29 to 31 cross into Winter (2)

        // Filled while the dialog is open and checked after it has closed: a failed QVERIFY inside
        // the lambda would leave only the lambda, not the test.
        QStringList shown;
        QString focused;
        QString copied;
        QString name;
        // Set before the key is pressed, because the modal dialog keeps that call from returning;
        // the timer fires in the dialog's own event loop. If no dialog is there, the list stays
        // empty and the count of 3 fails.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<Forecast_Dialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            (void)QTest::qWaitFor([] { return Focus_Name() == QStringLiteral("Forecast_Days"); });
            focused = Focus_Name();
            name = dialog->Days().accessibleName();
            for (int row = 0; row < dialog->Days().count(); ++row) shown << dialog->Days().item(row)->text();
            QTest::mouseClick(&dialog->Copy_Button(), Qt::LeftButton);
            copied = QGuiApplication::clipboard()->text();
            // Closes the dialog, without which the key press below would not return.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        Key_Outside(Qt::Key_W);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(shown.size(), 3);
        QCOMPARE(focused, QStringLiteral("Forecast_Days"));
        QCOMPARE(name, QStringLiteral("The next 3 days"));
        QCOMPARE(copied, shown.join('\n'));

        // The lines were taken before any of these days was played. Each click plays one day, and
        // the line is rebuilt from what the window then shows.
        for (const QString& forecast : shown) {
            Click("Command4");
            const Model_State& state = window_->State();
            QString expected = QStringLiteral("%1: Day %2: Temperature %3 (%4), Precipitation %5, Wind %6.")
                                   .arg(*window_->Date_Text(), Text("Day_Val"), Text("Temperature_Val"),
                                        Degrees_Now(state, Temperature_Unit::Celsius), Text("Precipitation_Val"),
                                        Text("Wind_Val"));
            const QString conditions = Names_Of(Conditions_On(state));
            // A day without conditions ends with the wind, with no empty sentence after it.
            if (!conditions.isEmpty()) expected += ' ' + conditions + '.';
            QCOMPARE(forecast, expected);
        }
        // The rows count from 0, so row 1 is Winter (2). Day 31 is the 28 days advanced and the
        // three clicks.
        QCOMPARE(window_->State().Season_Row, 1);
        QCOMPARE(Text("Day_Val"), QStringLiteral("31"));
    }

    void Choices_are_kept_in_the_campaign_file()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("choices.skyloom");
        Make_Heat_Wave();
        // The unit key comes twice to reach Fahrenheit, a value that neither the default nor a
        // single step would give.
        for (int key : {Qt::Key_T, Qt::Key_K, Qt::Key_G, Qt::Key_G, Qt::Key_L}) Key_Outside(key);
        QVERIFY(window_->Actions().Save_File(path));

        // A second window beside the first, which stays open so that the two can be compared at
        // the end.
        auto other = std::make_unique<Form1>(help_);
        auto dialogs = std::make_unique<Yes_Dialogs>();
        // Taken before the move, which leaves the pointer empty; the object itself lives on with
        // its new owner.
        const Yes_Dialogs& answers = *dialogs;
        other->Actions().Set_Dialogs(std::move(dialogs));
        other->show();
        QVERIFY(other->Actions().Open_File(path));
        QVERIFY(answers.refusals.isEmpty());
        Choice_Actions& reopened = other->Actions().Choices();
        QVERIFY(reopened.Steady_Action().isChecked());
        QVERIFY(reopened.Conditions_Action().isChecked());
        QVERIFY(reopened.Totals_Action().isChecked());
        QVERIFY(reopened.Unit_Action(Temperature_Unit::Fahrenheit).isChecked());
        QCOMPARE(other->Document().Rules().Drift, Drift_Mode::Steady);
        QCOMPARE(other->Weather_Line(), window_->Weather_Line());
        // Equal forecasts show that the file brings back what the coming days are worked out from,
        // not only the day on show.
        QCOMPARE(reopened.Forecast_Lines(), Choices().Forecast_Lines());
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(Weather_Choices_Test)

#include "weather_choices_test.moc"
