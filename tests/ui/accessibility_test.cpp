// What a screen reader hears: every control of both windows has a role and
// a name, the read-outs are spoken with their captions, the weather is
// spoken after each click that runs an operation, and the Edit Values
// window shown again has the focus where the user left it.
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <memory>

#include "tests/support/layout_geometry.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/accessibility/accessibility.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

QAccessibleInterface* Read(QWidget* control) { return QAccessible::queryAccessibleInterface(control); }

// The first view's weather in words.
const QString First_View = QStringLiteral(
    "Day 0. Temperature not yet described, -10. Precipitation not yet described, 11. "
    "Wind not yet described, 11.");

} // namespace

class Accessibility_Test : public Window_Fixture {
    Q_OBJECT

private:
    QWidget* Window(const QString& which)
    {
        if (which == "Form1") return window_.get();
        if (!window_->Edit_Window()) return Open_Edit_Values();
        return window_->Edit_Window();
    }
    const Announcer* Spoken() const { return window_->findChild<Announcer*>(); }

private slots:
    void Controls_read_by_role_name_and_description_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("description");
        QTest::newRow("main window") << "Form1" << "" << QAccessible::Window << "Skyloom" << "";
        QTest::newRow("season frame") << "Form1" << "Frame1" << QAccessible::Grouping << "Month/Season" << "";
        QTest::newRow("terrain frame") << "Form1" << "Frame2" << QAccessible::Grouping << "Terrain Type" << "";
        // The focus at the start gives the season, the terrain and the weather.
        QTest::newRow("focused option: its place, the terrain, the weather")
            << "Form1" << "Option1" << QAccessible::RadioButton << "Winter (1)"
            << "1 of 12. High Mountains. " + First_View;
        QTest::newRow("season option") << "Form1" << "Option8" << QAccessible::RadioButton << "Summer (2)"
                                       << "8 of 12. High Mountains.";
        QTest::newRow("terrain option") << "Form1" << "Option21" << QAccessible::RadioButton << "Shallow Water"
                                        << "9 of 10. Winter (1).";
        QTest::newRow("button") << "Form1" << "Command1" << QAccessible::Button << "Edit Values..." << "";
        QTest::newRow("Restart") << "Form1" << "Command5" << QAccessible::Button << "Restart" << "";
        QTest::newRow("Help") << "Form1" << "Command6" << QAccessible::Button << "Help" << "";
        QTest::newRow("season heading") << "Form1" << "Label3" << QAccessible::StaticText << "Summer" << "";
        QTest::newRow("line") << "Form1" << "Line2" << QAccessible::Separator
                              << "Separator between Spring and Summer" << "";
        QTest::newRow("row name") << "Form1" << "Precipitation" << QAccessible::StaticText << "Precipitation"
                                  << "";
        QTest::newRow("day") << "Form1" << "Day_Val" << QAccessible::StaticText << "0" << "";
        QTest::newRow("descriptor") << "Form1" << "Temperature_Val" << QAccessible::StaticText << "---" << "";
        QTest::newRow("total") << "Form1" << "Wind_Mod" << QAccessible::StaticText << "Modified 11" << "";
        QTest::newRow("current value box") << "Form1" << "Temp_SV" << QAccessible::EditableText
                                           << "Temperature Current Value" << "";
        QTest::newRow("change in box") << "Form1" << "Wind_CV" << QAccessible::EditableText << "Wind Change In"
                                       << "";
        QTest::newRow("edit window") << "Form2" << "" << QAccessible::Dialog << "Edit Values" << "";
        QTest::newRow("first cell") << "Form2" << "High_Mtn_Temp_Val" << QAccessible::EditableText
                                    << "High Mountains, row 1 of 22, Temp." << "";
        QTest::newRow("last cell") << "Form2" << "Fall3_Wind_Val" << QAccessible::EditableText
                                   << "Fall (3), row 22 of 22, Wind" << "";
        QTest::newRow("middle cell") << "Form2" << "Sh_Water_Precip_Val" << QAccessible::EditableText
                                     << "Shallow Water, row 9 of 22, Precip." << "";
        QTest::newRow("first season cell") << "Form2" << "Winter1_Temp_Val" << QAccessible::EditableText
                                           << "Winter (1), row 11 of 22, Temp." << "";
        QTest::newRow("row label") << "Form2" << "Label2_3" << QAccessible::StaticText << "Spring (1)" << "";
        QTest::newRow("heading") << "Form2" << "Label4_1" << QAccessible::StaticText << "Precip." << "";
        QTest::newRow("OK") << "Form2" << "Command1" << QAccessible::Button << "OK" << "";
    }
    void Controls_read_by_role_name_and_description()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, spoken);
        QFETCH(QString, description);
        QWidget* top = Window(window);
        QVERIFY(top);
        QWidget* control = name.isEmpty() ? top : &Control_In(*top, name);
        QAccessibleInterface* read = Read(control);
        QVERIFY(read);
        QCOMPARE(read->role(), role);
        QCOMPARE(read->text(QAccessible::Name), spoken);
        QCOMPARE(read->text(QAccessible::Description), description);
    }

    // A screen reader walking a window's tree meets every control of it,
    // and each one has a role and a name to speak.
    void Every_control_is_in_the_tree_with_a_role_and_a_name_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("edit window") << "Form2";
    }
    void Every_control_is_in_the_tree_with_a_role_and_a_name()
    {
        QFETCH(QString, window);
        QWidget* top = Window(window);
        QVERIFY(top);
        QSet<QObject*> met;
        QList<QAccessibleInterface*> unvisited = {Read(top)};
        while (!unvisited.isEmpty()) {
            QAccessibleInterface* read = unvisited.takeLast();
            for (int child = 0; child < read->childCount(); ++child) {
                QAccessibleInterface* inner = read->child(child);
                if (inner && inner->object()) {
                    met.insert(inner->object());
                    unvisited << inner;
                }
            }
        }
        const QList<QWidget*> controls = top->findChildren<QWidget*>();
        QVERIFY(!controls.isEmpty());
        for (QWidget* control : controls) {
            QVERIFY2(met.contains(control), qPrintable(control->objectName() + " is not in the window's tree"));
            QAccessibleInterface* read = Read(control);
            QVERIFY2(read, qPrintable(control->objectName()));
            QVERIFY2(read->role() != QAccessible::NoRole && read->role() != QAccessible::Client,
                     qPrintable(control->objectName()));
            QVERIFY2(!read->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        }
    }

    // A cell of the grid is spoken as the caption of its row, the row's
    // place among the 22 the arrow keys go through (terrain rows first),
    // and the heading of its column: those the user sees beside and above it.
    void Cells_are_spoken_by_their_row_place_and_column()
    {
        const QWidget* edit = Window("Form2");
        QVERIFY(edit);
        for (QLineEdit* box : edit->findChildren<QLineEdit*>()) {
            const QLabel* caption = Row_Caption(*box);
            const QLabel* heading = Column_Heading(*box);
            QVERIFY2(caption, qPrintable(box->objectName() + " has no caption on its row"));
            QVERIFY2(heading, qPrintable(box->objectName() + " stands under no column heading"));
            // Label1_<i> heads terrain row i, Label2_<i> season row i.
            const QStringList array_index = caption->objectName().split('_');
            const int row = array_index[1].toInt() + (array_index[0] == "Label1" ? 1 : 11);
            QCOMPARE(Read(box)->text(QAccessible::Name),
                     QStringLiteral("%1, row %2 of 22, %3").arg(caption->text()).arg(row).arg(heading->text()));
        }
    }

    // A review of the window line by line (Orca's flat review) reads a
    // label by its name and the row's caption just before it: a total is
    // named by its column too, "Wind Modified 11" on that line.
    void Read_outs_are_named_by_their_column_and_what_they_show_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("column");
        QTest::newRow("day") << "Day_Val" << "";
        QTest::newRow("temperature word") << "Temperature_Val" << "";
        QTest::newRow("wind word") << "Wind_Val" << "";
        QTest::newRow("temperature total") << "Temp_Mod" << "Modified ";
        QTest::newRow("precipitation total") << "Precip_Mod" << "Modified ";
        QTest::newRow("wind total") << "Wind_Mod" << "Modified ";
    }
    void Read_outs_are_named_by_their_column_and_what_they_show()
    {
        QFETCH(QString, name);
        QFETCH(QString, column);
        Click("Command4");
        auto* label = &Control<QLabel>(name);
        QCOMPARE(Control<QLabel>("Day_Val").text(), QStringLiteral("1"));
        QCOMPARE(Read(label)->text(QAccessible::Name), column + label->text());
    }

    // A screen reader says a control's labels before its name: "Wind
    // Modified 11".
    void Read_outs_are_labelled_by_their_row_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("day") << "Day_Val" << QStringList{"Day"};
        QTest::newRow("temperature word") << "Temperature_Val" << QStringList{"Temperature"};
        QTest::newRow("precipitation word") << "Precipitation_Val" << QStringList{"Precipitation"};
        QTest::newRow("wind word") << "Wind_Val" << QStringList{"Wind"};
        QTest::newRow("temperature total") << "Temp_Mod" << QStringList{"Temperature"};
        QTest::newRow("precipitation total") << "Precip_Mod" << QStringList{"Precipitation"};
        QTest::newRow("wind total") << "Wind_Mod" << QStringList{"Wind"};
        QTest::newRow("a caption labels nothing") << "Label5" << QStringList{};
        QTest::newRow("a box is named instead") << "Temp_SV" << QStringList{};
    }
    void Read_outs_are_labelled_by_their_row()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, labels);
        QStringList found;
        for (const auto& [related, relation] : Read(&Control(name))->relations(QAccessible::Label)) {
            QCOMPARE(relation, QAccessible::Label);
            found << related->text(QAccessible::Name);
        }
        QCOMPARE(found, labels);
        // Asked for other relations, the captions do not answer.
        QVERIFY(Read(&Control(name))->relations(QAccessible::Controller).isEmpty());
    }

    // A review line reads a box by its text alone; the box's column caption
    // stands elsewhere, above it. So each box has one child, an unseen
    // caption of its column's text, one pixel wide just left of the box on
    // its height, which the line reads first: "Wind Current Value 10
    // Modified 11 Change In 3", "High Mountains Temp. -10 Precip. 1 Wind 6
    // Winter (1) Temp. -10 ...". No pointer is over it and it takes no focus.
    void Boxes_have_an_unseen_caption_just_before_them_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("current value") << "Form1" << "Temp_SV" << "Current Value";
        QTest::newRow("change in") << "Form1" << "Wind_CV" << "Change In";
        // Edit Values' 66 boxes have none.
        QTest::newRow("first cell") << "Form2" << "High_Mtn_Temp_Val" << "";
        QTest::newRow("last cell") << "Form2" << "Fall3_Wind_Val" << "";
    }
    void Boxes_have_an_unseen_caption_just_before_them()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QWidget* top = Window(window);
        QVERIFY(top);
        auto& edit = Control_In<QLineEdit>(*top, box);
        QAccessibleInterface* read = Read(&edit);
        if (caption.isEmpty()) {
            QCOMPARE(read->childCount(), 0);
            return;
        }
        QCOMPARE(read->childCount(), 1);
        QAccessibleInterface* unseen = read->child(0);
        QVERIFY(unseen && unseen->isValid());
        QCOMPARE(unseen->role(), QAccessible::StaticText);
        QCOMPARE(unseen->text(QAccessible::Name), caption);
        QCOMPARE(unseen->parent(), read);
        QCOMPARE(read->indexOfChild(unseen), 0);
        QCOMPARE(unseen->window(), top->windowHandle());
        const QRect box_area(edit.mapToGlobal(QPoint(0, 0)), edit.size());
        QCOMPARE(unseen->rect(), QRect(box_area.left() - 1, box_area.top(), 1, box_area.height()));
        QVERIFY(!unseen->state().invisible);
        QVERIFY(!unseen->state().focusable);
        // The pixel it stands on is the neighbour's or the window's.
        QAccessibleInterface* at = Read(top)->childAt(unseen->rect().center().x(), unseen->rect().center().y());
        QVERIFY(at != unseen);
        QVERIFY(read->childAt(unseen->rect().center().x(), unseen->rect().center().y()) == nullptr);
    }

    // Orca names the frame as the panel the focus comes into; an option
    // labelled by it as well would have the frame's caption said twice.
    // The option keeps what Qt's own interface gives it: role, state, and
    // the action a screen reader can run.
    void Options_are_named_once_and_act_as_options_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("season, on") << "Option1";
        QTest::newRow("season, off") << "Option12";
        QTest::newRow("terrain, off") << "Option20";
    }
    void Options_are_named_once_and_act_as_options()
    {
        QFETCH(QString, option);
        auto& button = Control<QRadioButton>(option);
        QAccessibleInterface* read = Read(&button);
        QCOMPARE(read->role(), QAccessible::RadioButton);
        QCOMPARE(read->text(QAccessible::Name), button.text());
        QVERIFY(read->relations(QAccessible::Label).isEmpty());
        QVERIFY(read->state().checkable);
        QCOMPARE(read->state().checked, button.isChecked());
        QAccessibleActionInterface* actions = read->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));

        actions->doAction(QAccessibleActionInterface::toggleAction());

        QVERIFY(button.isChecked());
        QVERIFY(read->state().checked);
        QCOMPARE(Focus_Name(), option);
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Orca 43 says "notification" before every notification but one in a
    // status bar: the announcer stands in one of its own, in its window,
    // that a review of the window does not come across. From Qt 6.8 on the
    // announcer is no notification but Qt's announcement event.
    void The_announcer_stands_in_a_status_bar_of_its_window()
    {
        QAccessibleInterface* announcer = QAccessible::queryAccessibleInterface(const_cast<Announcer*>(Spoken()));
        QVERIFY(announcer);
        QCOMPARE(announcer->role(), QAccessible::Notification);
        QAccessibleInterface* bar = announcer->parent();
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QCOMPARE(bar->childCount(), 1);
        QCOMPARE(bar->child(0), announcer);
        QCOMPARE(bar->indexOfChild(announcer), 0);
        QCOMPARE(bar->parent(), Read(window_.get()));
        QAccessibleInterface* window = Read(window_.get());
        for (int child = 0; child < window->childCount(); ++child) QVERIFY(window->child(child) != bar);
    }
#endif

    // After each click that runs an operation, the announcer holds the
    // sentence a screen reader speaks, and the control clicked keeps the
    // weather out of its description: it has just been said. The words come from what the read-out shows; Apply tells
    // each box it corrected first, and Next Day only what it changed.
    void Clicks_speak_the_weather_data()
    {
        QTest::addColumn<QStringList>("typed");  // box name, text, box name, text...
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("description");
        QTest::newRow("Restart at the first view") << QStringList{} << "Command5" << First_View << "";
        const QString summer_2 = "Day 0. Temperature not yet described, 15. Precipitation not yet described, 11. "
                                 "Wind not yet described, 16.";
        QTest::newRow("Summer (2)") << QStringList{} << "Option8" << summer_2 << "8 of 12. High Mountains.";
        const QString desert = "Day 0. Temperature not yet described, 5. Precipitation not yet described, 9. "
                               "Wind not yet described, 5.";
        QTest::newRow("Desert") << QStringList{} << "Option19" << desert << "7 of 10. Winter (1).";
        const QString extreme = "Day 0. Temperature Cool, -10. Precipitation None, 11. Wind Extreme, 101.";
        QTest::newRow("Apply with 250 typed into the wind")
            << QStringList{"Wind_SV", "250"} << "Command3" << "Wind Current Value 250 is now 100. " + extreme
            << "";
        QTest::newRow("Apply tells the boxes it corrected, in the order of the read-out, and not a 3 kept")
            << QStringList{"Temp_SV", "12abc", "Precip_SV", "2.5", "Wind_CV", "150", "Temp_CV", "3"} << "Command3"
            << "Temperature Current Value 12abc is now 12. Precipitation Current Value 2.5 is now 2. "
               "Wind Change In 150 is now 100. Day 0. Temperature Cool, -8. Precipitation None, 3. Wind None, 11."
            << "";
        QTest::newRow("Apply of an emptied box")
            << QStringList{"Precip_SV", ""} << "Command3"
            << "Precipitation Current Value empty is now 0. Day 0. Temperature Cool, -10. Precipitation None, 1. "
               "Wind None, 11."
            << "";
        QTest::newRow("Next Day, only the wind rolls, by three")
            << QStringList{"Temp_CV", "4", "Precip_CV", "4", "Wind_CV", "0"} << "Command4" << "Day 1. Wind None, 14."
            << "";
        QTest::newRow("Next Day, nothing rolls")
            << QStringList{"Temp_CV", "4", "Precip_CV", "4", "Wind_CV", "4"} << "Command4" << "Day 1, no change."
            << "";
    }
    void Clicks_speak_the_weather()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, clicked);
        QFETCH(QString, spoken);
        QFETCH(QString, description);
        for (qsizetype i = 0; i + 1 < typed.size(); i += 2) Type_Into(Control<QLineEdit>(typed[i]), typed[i + 1]);
        if (clicked == "Command4") {
            // The countdowns typed are Applied first; a quantity then rolls
            // only at 0, 6 + 5 + 1 = 12 against the others' 0.
            Click("Command3");
            window_->State().Random.Script(Draws_For({6, 6, 5, 1}));
        }
        // The click of a mouse gives an option the focus before it turns on.
        if (auto* option = qobject_cast<QRadioButton*>(&Control(clicked))) option->setFocus(Qt::MouseFocusReason);

        Click(clicked);

        QCOMPARE(Spoken()->Sentence(), spoken);
        QCOMPARE(Control(clicked).accessibleDescription(), description);
    }

    // A Tab stop reads its name and, for an option, its place and the other
    // group's choice, brought up to date as the focus comes; the weather is
    // news only with the first focus and with the option an arrow turned
    // on, and leaves that option's description once the focus moves on.
    void Tab_stops_leave_the_weather_out_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("description");  // after Summer (2) was chosen away from it
        QTest::newRow("Next Day") << "Command4" << "";
        QTest::newRow("Apply") << "Command3" << "";
        QTest::newRow("Restart") << "Command5" << "";
        QTest::newRow("a season option that is off") << "Option12" << "12 of 12. High Mountains.";
        QTest::newRow("a terrain option") << "Option20" << "8 of 10. Summer (2).";
        QTest::newRow("the first focus, come back to") << "Option1" << "1 of 12. High Mountains.";
    }
    void Tab_stops_leave_the_weather_out()
    {
        QFETCH(QString, control);
        QFETCH(QString, description);
        auto& first = Control<QRadioButton>("Option1");
        QVERIFY(Read(&first)->text(QAccessible::Description).endsWith(First_View));
        Click("Command4");
        QTest::mouseClick(&Control<QRadioButton>("Option8"), Qt::LeftButton);
        first.setFocus(Qt::TabFocusReason);

        Control(control).setFocus(Qt::TabFocusReason);

        QCOMPARE(Focus_Name(), control);
        QCOMPARE(Read(&Control(control))->text(QAccessible::Description), description);
    }

    // An arrow that turns an option on gives it the weather as news; Tab
    // away and back, and it is gone.
    void The_weather_an_arrow_brought_goes_with_the_focus()
    {
        auto& winter_1 = Control<QRadioButton>("Option1");
        winter_1.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&winter_1, Qt::Key_Down);
        auto& winter_2 = Control<QRadioButton>("Option2");
        QCOMPARE(Focus_Name(), QStringLiteral("Option2"));
        const QString news = winter_2.accessibleDescription();
        QVERIFY2(news.startsWith("2 of 12. High Mountains. Day 0. Temperature "), qPrintable(news));

        QTest::keyClick(&winter_2, Qt::Key_Tab);
        QCOMPARE(Focus_Name(), QStringLiteral("Option13"));
        QCOMPARE(winter_2.accessibleDescription(), QStringLiteral("2 of 12. High Mountains."));
        QCOMPARE(Control("Option13").accessibleDescription(), QStringLiteral("1 of 10. Winter (2)."));
    }

    // Shown again after OK or Cancel, the Edit Values window has the focus
    // in the box that had it last, not on the button that closed it.
    void Edit_Values_shown_again_has_the_focus_where_it_was_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("closed_by");
        QTest::newRow("first box, OK") << "High_Mtn_Temp_Val" << "Command1";
        QTest::newRow("a season box, Cancel") << "Summer2_Precip_Val" << "Command2";
        QTest::newRow("last box, Cancel") << "Fall3_Wind_Val" << "Command2";
    }
    void Edit_Values_shown_again_has_the_focus_where_it_was()
    {
        QFETCH(QString, box);
        QFETCH(QString, closed_by);
        QWidget* edit = Window("Form2");
        QVERIFY(Wait_Until_Active(edit));
        QCOMPARE(Focus_Name(), QStringLiteral("High_Mtn_Temp_Val"));
        Control_In(*edit, box).setFocus(Qt::TabFocusReason);
        Click(*edit, closed_by);  // the click takes the focus to the button
        QVERIFY(Wait_Until_Active(window_.get()));

        Click("Command1");

        QVERIFY(Wait_Until_Active(edit));
        QCOMPARE(Focus_Name(), box);
        QTest::keyClicks(QApplication::focusWidget(), "42");
        QVERIFY(Control_In<QLineEdit>(*edit, box).text().endsWith("42"));
    }
};

QTEST_MAIN(Accessibility_Test)
#include "accessibility_test.moc"
