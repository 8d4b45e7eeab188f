// What a screen reader is told, event by event: an update handler records
// every accessibility event the windows send, in place of the platform's
// bridge, so that a test can say what is told once, what is not told at
// all, and in which order. Qt sends them only while assistive technology
// listens, so this runs with an assistive technology bus.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <vector>

#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/accessibility/accessibility.h"
#include "ui/campaign_actions.h"
#include "ui/edit_window.h"
#include "ui/log_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

namespace {

struct Told {
    QObject* object;
    QAccessible::Event type;
};

std::vector<Told>& Events()
{
    static std::vector<Told> events;
    return events;
}

void Record(QAccessibleEvent* event) { Events().push_back({event->object(), event->type()}); }

// The event that speaks an announcer's sentence, and what it is about:
// from Qt 6.8 on Qt's announcement event for the window, before it the
// announcer's own appearance as a notification (the QT_VERSION fence in
// Announcer::Announce).
QObject* Announcement_Object(Announcer& announcer)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return &announcer.Window();
#else
    return &announcer;
#endif
}
constexpr QAccessible::Event Announcement_Event =
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessible::Announcement;
#else
    QAccessible::ObjectShow;
#endif

// Records what the windows tell assistive technology while it lives.
class Event_Recorder {
public:
    Event_Recorder()
    {
        Events().clear();
        previous_ = QAccessible::installUpdateHandler(Record);
    }
    ~Event_Recorder() { QAccessible::installUpdateHandler(previous_); }
    Event_Recorder(const Event_Recorder&) = delete;
    Event_Recorder& operator=(const Event_Recorder&) = delete;

    int Count(QObject* object, QAccessible::Event type) const
    {
        int count = 0;
        for (const Told& told : Events()) count += told.object == object && told.type == type;
        return count;
    }
    int Announcements(Announcer& announcer) const
    {
        return Count(Announcement_Object(announcer), Announcement_Event);
    }
    int Count_Where(bool (*which)(const Told&)) const
    {
        int count = 0;
        for (const Told& told : Events()) count += which(told);
        return count;
    }
    // Where the first event of the type about the object stands, or -1.
    qsizetype Index_Of(QObject* object, QAccessible::Event type) const
    {
        for (std::size_t i = 0; i < Events().size(); ++i) {
            if (Events()[i].object == object && Events()[i].type == type) return static_cast<qsizetype>(i);
        }
        return -1;
    }
    qsizetype Index_Of_Announcement(Announcer& announcer) const
    {
        return Index_Of(Announcement_Object(announcer), Announcement_Event);
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

bool Is_Text_Event(const Told& told)
{
    return qobject_cast<QLineEdit*>(told.object) &&
           (told.type == QAccessible::TextInserted || told.type == QAccessible::TextRemoved ||
            told.type == QAccessible::TextUpdated || told.type == QAccessible::ValueChanged);
}

// Answers the first modal dialog that opens, once it is the active window
// with the keyboard, as a user would: `answer` gets it and closes it.
class Dialog_Answerer {
public:
    explicit Dialog_Answerer(std::function<bool(QWidget&)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog && dialog == QApplication::activeWindow() && QApplication::focusWidget() &&
                QApplication::focusWidget()->window() == dialog && answer_(*dialog)) {
                poll_.stop();
            }
        });
        poll_.start(50);
    }

private:
    std::function<bool(QWidget&)> answer_;
    QTimer poll_;
};

// Sees the window system's activations of one window as Qt's bridge to
// assistive technology does, from a filter on the whole application, and
// counts those it would tell.
class Bridge_Like_Filter final : public QObject {
public:
    explicit Bridge_Like_Filter(QObject& watched) : watched_(watched) { qApp->installEventFilter(this); }
    ~Bridge_Like_Filter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (target == &watched_ && event->type() == QEvent::WindowActivate && event->spontaneous()) ++activations;
        return false;
    }
    int activations = 0;

private:
    QObject& watched_;
};

} // namespace

class Speech_Events_Test : public Window_Fixture {
    Q_OBJECT

private:
    Announcer* Main_Announcer() const { return window_->findChild<Announcer*>(); }

    QTemporaryDir config_folder_;

private slots:
    // Qt's bridge to the bus is made on first use and connects in the
    // background; until then Qt tells nothing.
    void initTestCase()
    {
        QAccessible::isActive();
        QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000),
                 qPrintable(QStringLiteral("accessibility is off: Qt's bridge did not connect to the assistive "
                                           "technology bus (AT_SPI_BUS on the root window of %1, or org.a11y.Bus "
                                           "on the session bus) within 30 s; run this under with-a11y-bus")
                                .arg(qEnvironmentVariable("DISPLAY"))));
        // A campaign saved here goes among the recent ones in a config
        // folder of the test's own. Set only now: the bus above reads the
        // user's own configuration.
        QVERIFY(config_folder_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_folder_.path()));
    }

    // A Down arrow in an option group turns the next option on and moves the
    // focus to it; the weather comes once, as the option's description, which
    // is up to date before the focus is told, and nothing is announced.
    void An_arrow_in_an_option_group_tells_the_weather_once_after_the_name_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("place");
        QTest::newRow("Down in the season group") << "Option1" << int(Qt::Key_Down) << "Option2" << "2 of 12. ";
        QTest::newRow("Up in the season group") << "Option8" << int(Qt::Key_Up) << "Option7" << "7 of 12. ";
        QTest::newRow("Down in the terrain group") << "Option13" << int(Qt::Key_Down) << "Option14"
                                                   << "2 of 10. ";
    }
    void An_arrow_in_an_option_group_tells_the_weather_once_after_the_name()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(QString, place);
        auto& start = Control<QRadioButton>(from);
        start.click();
        start.setFocus(Qt::TabFocusReason);
        const Event_Recorder recorder;

        QTest::keyClick(&start, static_cast<Qt::Key>(key));

        auto& now = Control<QRadioButton>(to);
        QCOMPARE(Focus_Name(), to);
        QVERIFY(now.isChecked());
        QCOMPARE(recorder.Announcements(*Main_Announcer()), 0);
        QVERIFY(now.accessibleDescription().startsWith(place));
        QCOMPARE(now.accessibleDescription().count("Day 0. Temperature "), 1);
        const qsizetype described = recorder.Index_Of(&now, QAccessible::DescriptionChanged);
        const qsizetype focused = recorder.Index_Of(&now, QAccessible::Focus);
        QVERIFY(focused >= 0);
        QVERIFY(described < focused);
    }

    // Space on the option that has the focus moves nothing: the weather is
    // announced, once.
    void Space_on_the_focused_option_announces_the_weather_once()
    {
        auto& option = Control<QRadioButton>("Option8");
        option.setFocus(Qt::TabFocusReason);
        const Event_Recorder recorder;

        QTest::keyClick(&option, Qt::Key_Space);

        QVERIFY(option.isChecked());
        QCOMPARE(recorder.Announcements(*Main_Announcer()), 1);
        QVERIFY(Main_Announcer()->Sentence().startsWith("Day 0. Temperature not yet described, 15."));
    }

    // Leaving a box drops its selection without a word; the next control's
    // focus is what is told.
    void Tab_out_of_a_box_tells_no_selection_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("main window, after typing") << "Temp_SV";
        QTest::newRow("main window, the last box") << "Wind_CV";
    }
    void Tab_out_of_a_box_tells_no_selection()
    {
        QFETCH(QString, box);
        auto& left = Control<QLineEdit>(box);
        left.setFocus(Qt::TabFocusReason);
        QVERIFY(left.hasSelectedText());
        const Event_Recorder recorder;

        QTest::keyClick(&left, Qt::Key_Tab);

        QVERIFY(!left.hasFocus());
        QVERIFY(!left.hasSelectedText());
        QCOMPARE(recorder.Count(&left, QAccessible::TextSelectionChanged), 0);
        QCOMPARE(recorder.Count(QApplication::focusWidget(), QAccessible::Focus), 1);
    }

    // OK sets only the boxes whose text the commit changed, telling no
    // screen reader of them: the window hides at once. The main window then
    // hears how many changed, which, and when the tables reach the weather,
    // after the focus it is given back.
    void Ok_tells_what_the_commit_made_of_the_cells_data()
    {
        QTest::addColumn<QStringList>("typed");  // box name, text...
        QTest::addColumn<QString>("report");
        const QString reach = " They reach the weather at the next Apply or choice of season or terrain.";
        QTest::newRow("nothing typed") << QStringList{} << "Tables committed as typed." + reach;
        QTest::newRow("a number kept as typed") << QStringList{"Hill_Temp_Val", "7"}
                                                << "Tables committed as typed." + reach;
        QTest::newRow("one cell") << QStringList{"High_Mtn_Temp_Val", "abc"}
                                  << "Tables committed, 1 cell changed from what was typed: "
                                     "High Mountains Temp. abc is now 0." + reach;
        QTest::newRow("three cells, each named")
            << QStringList{"High_Mtn_Temp_Val", "12abc", "Winter1_Precip_Val", "2.5", "Fall3_Wind_Val", "150"}
            << "Tables committed, 3 cells changed from what was typed: High Mountains Temp. 12abc is now 12, "
               "Winter (1) Precip. 2.5 is now 2, Fall (3) Wind 150 is now 100." + reach;
        QTest::newRow("four cells, counted")
            << QStringList{"Mtn_Temp_Val", "x", "Mtn_Precip_Val", "x", "Mtn_Wind_Val", "x", "Hill_Wind_Val", ""}
            << "Tables committed, 4 cells changed from what was typed." + reach;
    }
    void Ok_tells_what_the_commit_made_of_the_cells()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, report);
        Form2* edit = Open_Edit_Values();
        QVERIFY(edit);
        QVERIFY(Wait_Until_Active(edit));
        for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
            auto& box = Control_In<QLineEdit>(*edit, typed[i]);
            box.setText(typed[i + 1]);
        }
        const Event_Recorder recorder;

        Click(*edit, "Command1");
        QVERIFY(Wait_Until_Active(window_.get()));
        QTRY_COMPARE(Main_Announcer()->Sentence(), report);

        QCOMPARE(recorder.Count_Where(Is_Text_Event), 0);
        const qsizetype focus_back = recorder.Index_Of(QApplication::focusWidget(), QAccessible::Focus);
        const qsizetype told = recorder.Index_Of_Announcement(*Main_Announcer());
        QVERIFY(told >= 0);
        QVERIFY(focus_back < told);
        if (!typed.isEmpty()) QCOMPARE(Control_In<QLineEdit>(*edit, typed[0]).text().isEmpty(), false);
    }

    // A closed log window changes its rows without telling a screen reader
    // anything, even when the change takes the table's current row away;
    // shown again, it tells its table afresh.
    void A_closed_log_tells_nothing_and_its_table_afresh_when_shown_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("an undo takes the current row back") << "undo";
        QTest::newRow("an advance adds rows") << "advance";
        QTest::newRow("Next Day adds a row") << "next day";
    }
    void A_closed_log_tells_nothing_and_its_table_afresh_when_shown()
    {
        QFETCH(QString, change);
        Campaign_Actions& actions = window_->Actions();
        actions.Show_Log();
        Log_Window* log = actions.Log_Window_Made();
        QVERIFY(log);
        QVERIFY(QTest::qWaitForWindowExposed(log));
        actions.Advance_Week();
        QTableView& table = log->Table();
        table.setFocus(Qt::OtherFocusReason);
        table.setCurrentIndex(table.model()->index(0, 0));
        const int rows_before = table.model()->rowCount();
        log->close();
        QTRY_VERIFY(!log->isVisible());
        const Event_Recorder recorder;

        if (change == "undo") actions.Undo();
        if (change == "advance") actions.Advance_Week();
        if (change == "next day") Click("Command4");

        QVERIFY(table.model()->rowCount() != rows_before);
        const auto in_log = [log](const Told& told) {
            for (const QObject* object = told.object; object; object = object->parent()) {
                if (object == log) return true;
            }
            return false;
        };
        for (const Told& told : Events()) {
            QVERIFY2(!in_log(told), qPrintable(QStringLiteral("the closed log told event %1 of %2")
                                                   .arg(int(told.type))
                                                   .arg(told.object->objectName())));
        }

        actions.Show_Log();
        QVERIFY(QTest::qWaitForWindowExposed(log));
        QVERIFY(recorder.Count(&table, QAccessible::TableModelChanged) >= 1);
    }

    // The menu takes the keyboard from the window it opens over, and Qt
    // tells that window's being active again: a screen reader would leave
    // the menu's first item for the window and speak its name.
    void The_menu_open_tells_no_activation_of_its_window()
    {
        const Event_Recorder recorder;
        Campaign_Actions& actions = window_->Actions();
        actions.Popup_Menu(window_->mapToGlobal(QPoint(20, 20)));
        QMenu* menu = actions.Menu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QTRY_VERIFY(recorder.Count(menu, QAccessible::Focus) >= 1);
        QTest::qWait(200);

        QCOMPARE(recorder.Count(window_.get(), QAccessible::StateChanged), 0);
        menu->close();
        // Closed, the menu leaves the window's events as they were.
        window_->setEnabled(false);
        window_->setEnabled(true);
        QVERIFY(recorder.Count(window_.get(), QAccessible::StateChanged) >= 1);
    }

    // Escape in the Climate submenu closes it and gives the keyboard back
    // to its item in the menu, and a screen reader is told so.
    void Leaving_a_submenu_tells_the_item_it_came_from()
    {
        Campaign_Actions& actions = window_->Actions();
        actions.Popup_Menu(window_->mapToGlobal(QPoint(20, 20)));
        QMenu* menu = actions.Menu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QAction* climate = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->menu()) climate = action;
        }
        QVERIFY(climate && climate->menu());
        menu->setActiveAction(climate);
        QTest::keyClick(menu, Qt::Key_Right);
        QTRY_VERIFY(climate->menu()->isVisible());
        const Event_Recorder recorder;

        QTest::keyClick(climate->menu(), Qt::Key_Escape);

        QTRY_VERIFY(!climate->menu()->isVisible());
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->activeAction(), climate);
        QTRY_VERIFY(recorder.Count(menu, QAccessible::Focus) >= 1);
        menu->close();
    }

    // As one of the toolkit's dialogs closes, the window it returns to is
    // not told active again (a screen reader would read the window out
    // first), what the dialog's answer did is told before the focus coming
    // back, and the focus comes back to the control it left, read without
    // the weather that was news only to the first focus.
    void A_dialog_returns_with_its_result_before_the_focus_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("result_told");
        QTest::newRow("Advance Days, 3") << "advance" << true;
        QTest::newRow("Save As, a new file, written in the background") << "save" << true;
        QTest::newRow("a refusal's box, closed") << "refusal" << false;
    }
    void A_dialog_returns_with_its_result_before_the_focus()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, result_told);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString broken = folder.filePath(QStringLiteral("broken.skyloom"));
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Day 12: rain\n");
        }
        QWidget& left = Control(QStringLiteral("Option1"));
        left.setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(left.hasFocus());
        Campaign_Actions& actions = window_->Actions();
        const Dialog_Answerer answerer([&](QWidget& open) {
            if (auto* days = qobject_cast<QInputDialog*>(&open)) {
                days->setIntValue(3);
                days->accept();
            } else if (auto* files = qobject_cast<QFileDialog*>(&open)) {
                files->selectFile(folder.filePath(QStringLiteral("saved.skyloom")));
                static_cast<QDialog*>(files)->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(&open)) {
                box->accept();
            } else {
                return false;
            }
            return true;
        });
        const Bridge_Like_Filter bridge(*window_);
        const Event_Recorder recorder;

        if (dialog == "advance") actions.Ask_And_Advance();
        if (dialog == "save") actions.Ask_And_Save_As();
        if (dialog == "refusal") actions.Open_File(broken);
        // The window system gives the window back its activation.
        if (!window_->isActiveWindow()) window_->activateWindow();
        QTRY_VERIFY(recorder.Count(&left, QAccessible::Focus) >= 1);

        QVERIFY(window_->isActiveWindow());
        QCOMPARE(bridge.activations, 0);
        QCOMPARE(recorder.Count(window_.get(), QAccessible::StateChanged), 0);
        QCOMPARE(recorder.Count(&left, QAccessible::Focus), 1);
        const qsizetype shown = recorder.Index_Of(Main_Announcer(), QAccessible::ObjectShow);
        if (result_told) {
            QVERIFY2(shown >= 0, "the result was not told");
            QVERIFY2(shown < recorder.Index_Of(&left, QAccessible::Focus), "the focus came back before the result");
        } else {
            QCOMPARE(shown, -1);
        }
        QVERIFY(!left.accessibleDescription().contains(QStringLiteral("Temperature")));
    }

    // The hear-again key tells the season, terrain, weather, current values
    // and countdowns from any control of either window, and changes nothing.
    void The_hear_again_key_tells_the_whole_weather_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::newRow("from a box of the main window") << "Form1" << "Precip_SV";
        QTest::newRow("from Help") << "Form1" << "Command6";
        QTest::newRow("from Edit Values...") << "Form1" << "Command1";
        QTest::newRow("from an option") << "Form1" << "Option5";
        QTest::newRow("from a box of Edit Values") << "Form2" << "Summer1_Temp_Val";
        QTest::newRow("from OK") << "Form2" << "Command1";
    }
    void The_hear_again_key_tells_the_whole_weather()
    {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QWidget* top = window_.get();
        if (window == "Form2") {
            top = Open_Edit_Values();
            QVERIFY(top);
            QVERIFY(Wait_Until_Active(top));
        }
        QWidget& control = Control_In(*top, focus);
        control.setFocus(Qt::TabFocusReason);
        const QMap<QString, QString> before = Snapshot(*top);
        const Model_State& state = window_->State();
        const QString box_texts = QString::fromStdString(state.Temp_CV + ", " + state.Precip_CV + ", " + state.Wind_CV);
        const Event_Recorder recorder;

        QTest::keySequence(&control, Form1::Hear_Again_Key);

        Announcer* announcer = top->findChild<Announcer*>();
        QVERIFY(announcer);
        QCOMPARE(&announcer->Window(), top);
        QCOMPARE(recorder.Announcements(*announcer), 1);
        QCOMPARE(announcer->Sentence(),
                 "Winter (1), High Mountains. Day 0. Temperature not yet described, -10. Precipitation not yet "
                 "described, 11. Wind not yet described, 11. Current values 10, 10, 10. Change in " +
                     box_texts + " days.");
        QCOMPARE(Snapshot(*top), before);
    }
};

QTEST_MAIN(Speech_Events_Test)
#include "speech_events_test.moc"
