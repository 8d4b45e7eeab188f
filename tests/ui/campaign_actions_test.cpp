// The main window's additions through its real widgets and keys: the context
// menu and when it opens, copying the weather to the real clipboard, the
// keys a box keeps for itself, advancing, undo and redo over every kind of
// step, climates, and campaign files in a temporary folder.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>

#include "campaign/campaign_file.h"
#include "campaign/campaign_keeper.h"
#include "campaign/campaign_lock.h"
#include "model/climates.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_fixture.h"
#include "ui/accessibility/accessibility.h"
#include "ui/campaign_actions.h"
#include "ui/log_window.h"
#include "ui/open_at_start.h"
#include "ui/recent_campaigns.h"
#include "ui/start_folders.h"
#include <QHelpEvent>
#include <QToolTip>

using namespace skyloom;
using namespace skyloom::testing;

namespace {

// Answers the dialogs from a script and keeps what was refused.
class Scripted_Dialogs final : public Campaign_Dialogs {
public:
    // Open and save dialogs draw on this one queue from the front, so a test must list its paths
    // in the order the dialogs will come up. Once it is empty, the next dialog gets an empty path,
    // which stands for a cancelled one.
    std::deque<QString> paths;
    // An entry of std::nullopt is a cancelled question, and so is an empty queue. With {365,
    // std::nullopt} the first question gets 365 and the second is cancelled, as is each one after
    // it.
    std::deque<std::optional<int>> days;
    // The answers to yes-or-no questions, in turn; past them, yes (a copy of
    // a file another window keeps is opened).
    std::deque<bool> answers;
    // Only the reason or text of each message is kept here and in the lists below; its caption is
    // dropped. The tests therefore compare wording without the title of the box.
    QStringList refusals;
    QStringList questions;
    QStringList notices;
    // The folder each open started in, or the path each save suggested.
    QStringList folders;
    // Counts cancelled dialogs too, since it goes up before the queue is looked at. This lets a
    // test tell a dialog that came up and got no path from one that never came up.
    int asked_for_paths = 0;

    QString Open_Path(QWidget&, const QString& folder) override
    {
        folders << folder;
        return Next_Path();
    }
    QString Save_Path(QWidget&, File_Kind, const QString& suggested) override
    {
        folders << suggested;
        return Next_Path();
    }
    std::optional<int> Ask_Days(QWidget&, int, int) override
    {
        if (days.empty()) return std::nullopt;
        std::optional<int> count = days.front();
        days.pop_front();
        return count;
    }
    void Show_Refusal(QWidget&, const QString&, const QString& reason) override { refusals << reason; }
    bool Ask(QWidget&, const QString&, const QString& question, const QString&) override
    {
        questions << question;
        // Answering yes by default keeps unexpected questions from blocking a test, but also hides
        // them. A test that must have no question has to check that questions is empty.
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Show_Notice(QWidget&, const QString&, const QString& text) override { notices << text; }

private:
    QString Next_Path()
    {
        ++asked_for_paths;
        if (paths.empty()) return {};
        QString path = paths.front();
        paths.pop_front();
        return path;
    }
};

// Gives an empty array when the file cannot be opened, the same as for an empty file. A caller
// that compares two readings should first make sure that one of them is not empty, or two failures
// would count as equal.
QByteArray Read_All(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Reads the day out of the file itself, not out of a window. An unreadable file gives -1, a day
// that no test here expects, so the comparison fails and shows -1 instead of reading a campaign
// that is not there.
std::int16_t Day_In(const QString& path)
{
    const Campaign_Reading reading = Open_Campaign(path);
    return reading.campaign ? reading.campaign->State.Day_Count : std::int16_t(-1);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once for each row. Helpers must stay
// outside the slots section, or they would be run as tests too.
class Campaign_Actions_Test : public Window_Fixture {
    Q_OBJECT

private:
    // Recovery copies go here, not into the state folder of whoever runs
    // the tests.
    QTemporaryDir state_folder_;
    // The list of recent campaigns goes here, and Documents is here too.
    QTemporaryDir config_folder_;
    // Set once in initTestCase and only read afterwards. It has to be the folder that Qt itself
    // reports as Documents, because the expected dialog folders are built from it.
    QString documents_;

    // Every window of a test answers its dialogs from a script: a modal
    // dialog would wait for a user who never comes.
    Scripted_Dialogs* dialogs_ = nullptr;
    QPointer<Form1> scripted_for_;

    // Puts a fresh script into the current window the first time it is asked for and hands back
    // the same one after that. The window's actions own the object and dialogs_ only points at it,
    // so a test that replaces window_ must call this again and drop the pointer it held.
    Scripted_Dialogs& Dialogs()
    {
        // The QPointer turns null when its window is destroyed. A plain pointer could still match
        // if a new window happened to be made at the old address, and the new window would then be
        // left without a script.
        if (scripted_for_ != window_.get()) {
            auto dialogs = std::make_unique<Scripted_Dialogs>();
            dialogs_ = dialogs.get();
            window_->Actions().Set_Dialogs(std::move(dialogs));
            scripted_for_ = window_.get();
        }
        return *dialogs_;
    }
    // Going through here instead of window_->Actions() makes sure that the script is in place
    // before anything is done that might ask the user.
    Campaign_Actions& Actions()
    {
        Dialogs();
        return window_->Actions();
    }
    void Key(QWidget& where, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&where, static_cast<Qt::Key>(key), modifiers);
    }
    // The fixture's key outside every box, with this test's dialogs in place.
    void Key_Outside(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // This hides the fixture's function of the same name. The script has to be in place before
        // the key is sent, because a key such as Ctrl+O asks for a path while it is being handled.
        Dialogs();
        Window_Fixture::Key_Outside(key, modifiers);
    }
    // Null when no popup is open, and also when the active popup is not a menu, so a test can wait
    // on this until a menu appears.
    QMenu* Open_Popup() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    void Close_Popups()
    {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    // Makes each write of the kept file `path`, in the folder `place`, fail
    // until Let_Writes_Work: the folder goes. On Windows the open lock file
    // keeps the folder from going; there the file is held open instead,
    // which keeps it from being replaced.
    QFile held_;
    // Returns whether the failure could be set up, which callers must check; otherwise a write
    // that still works would be blamed on the window. Only one file can be held at a time, as
    // there is a single held_.
    bool Make_Writes_Fail(const QString& place, const QString& path)
    {
#ifdef Q_OS_WIN
        Q_UNUSED(place);
        held_.setFileName(path);
        // The handle lives in a member because it must stay open after this function returns. A
        // local QFile would close at the end of the function, and the file could be replaced
        // again.
        return held_.open(QIODevice::ReadOnly);
#else
        Q_UNUSED(path);
        // This takes the kept file and its lock file along with the folder. Let_Writes_Work brings
        // back the empty folder only, so a test that needs the old content must have read it
        // beforehand and write it again.
        return QDir(place).removeRecursively();
#endif
    }
    bool Let_Writes_Work(const QString& place)
    {
        // Where the folder was removed instead, held_ was never opened and closing it does
        // nothing. Likewise mkpath succeeds when the folder is already there, so the same two
        // steps serve both platforms.
        held_.close();
        return QDir().mkpath(place);
    }

    // Another main window with the same scripted dialogs answered freshly.
    std::unique_ptr<Form1> Second_Window()
    {
        // The second window gets a script of its own with empty queues: its path dialogs are
        // cancelled and its questions are answered yes. What it is asked does not show up in
        // Dialogs(), which follows window_ only.
        auto other = std::make_unique<Form1>(help_);
        other->Actions().Set_Dialogs(std::make_unique<Scripted_Dialogs>());
        other->show();
        return other;
    }

private slots:
    void initTestCase()
    {
        // Done before the first test, so that no test looks up a state or configuration folder
        // while the variables still point at the user's own.
        qputenv("XDG_STATE_HOME", QFile::encodeName(state_folder_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_folder_.path()));
        documents_ = config_folder_.filePath("Documents");
        QVERIFY(QDir().mkpath(documents_));
        // On Linux, Qt takes the Documents folder from this file in the configuration folder.
        // Without it the dialogs would start in the real Documents folder of whoever runs the
        // tests.
        QFile dirs(config_folder_.filePath("user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documents_) + "\"\n");
        // Closed here so that the line is on disk before anything asks for the Documents folder.
        // Left to the buffer, it could be missing when Qt reads the file.
        dirs.close();
#ifdef Q_OS_WIN
        // There they go to %LOCALAPPDATA%, which test mode moves aside, and
        // Documents is the known folder of the (wine) user, not
        // user-dirs.dirs's.
        QStandardPaths::setTestModeEnabled(true);
        documents_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents_));
#endif
    }

    void Copy_outside_a_box_puts_the_day_on_the_clipboard()
    {
        Click("Option2");
        Click("Option14");
        Click("Command4");
        Key_Outside(Qt::Key_C, Qt::ControlModifier);
        const QString line = QGuiApplication::clipboard()->text();
        // The words alone: the totals come only with Copy With Totals.
        const QString expected = QStringLiteral("Day %1 (Winter (2), Mountains): Temperature %2. "
                                                "Precipitation %3. Wind %4.")
                                     .arg(Text("Day_Val"), Text("Temperature_Val"), Text("Precipitation_Val"),
                                          Text("Wind_Val"));
        QCOMPARE(line, expected);
        // The comparison above would also hold if screen and clipboard both showed dashes. This
        // one asks for real words: \w+ matches no "---", so it fails if the weather was never
        // rolled. It also pins the day to 1 after a single Next Day.
        QVERIFY(QRegularExpression(QStringLiteral("^Day 1 \\(Winter \\(2\\), Mountains\\): Temperature \\w+\\. "
                                                  "Precipitation \\w+\\. Wind \\w+\\.$"))
                    .match(line)
                    .hasMatch());
        QCOMPARE(Heard(), QStringLiteral("Copied: ") + line);
    }

    // Before the first roll, and after Restart, the words are dashes on
    // screen; the copied line, like speech, says they are not yet there.
    void Copy_before_a_roll_says_not_yet_described_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("at the start") << "";
        QTest::newRow("after Restart") << "Command5";
    }
    void Copy_before_a_roll_says_not_yet_described()
    {
        QFETCH(QString, before);
        Click("Command4");
        // Both rows begin with a rolled day, so there are words to lose. The first row takes that
        // day back with Undo and the second clears it with Restart; the dashes checked below show
        // that each really got there.
        if (!before.isEmpty()) Click(before);
        else window_->Actions().Undo();
        QCOMPARE(Text("Temperature_Val"), QStringLiteral("---"));

        Key_Outside(Qt::Key_C, Qt::ControlModifier);

        const QString line = QGuiApplication::clipboard()->text();
        QCOMPARE(line, QStringLiteral("Day %1 (Winter (1), High Mountains): Temperature not yet described. "
                                      "Precipitation not yet described. Wind not yet described.")
                           .arg(Text("Day_Val")));
        QCOMPARE(Heard(), QStringLiteral("Copied: ") + line);
    }

    void A_box_keeps_its_own_copy_and_undo()
    {
        Click("Command4");
        QLineEdit& box = Control<QLineEdit>("Temp_SV");
        // With "42" in the box and only its first character selected, Ctrl+C must give "4". Had
        // the window taken the key, the clipboard would hold the line about the day's weather
        // instead.
        Type_Into(box, "42");
        box.setSelection(0, 1);
        Key(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4"));
        Key(box, Qt::Key_End);
        Key(box, Qt::Key_Z, Qt::ControlModifier);
        // Only a change is asked for, not a certain text, because how much typing one undo takes
        // back is up to QLineEdit. What matters is that the key reached the box and not the
        // campaign's history.
        QVERIFY(box.text() != QStringLiteral("42"));
        QCOMPARE(Text("Day_Val"), QStringLiteral("1"));  // Next Day was not undone
        // The one step is the Next Day at the top. Typing into a box adds no step of its own, and
        // the Ctrl+Z above used none up.
        QCOMPARE(Actions().Steps().Undo_Steps(), std::size_t(1));
    }

    void Menu_opens_outside_the_boxes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("way");
        QTest::newRow("right-click on a read-out") << "Day_Val" << "right-click";
        QTest::newRow("right-click on a frame") << "Frame1" << "right-click";
        QTest::newRow("right-click on a button") << "Command5" << "right-click";
        QTest::newRow("Shift+F10 on Next Day") << "Command4" << "Shift+F10";
        QTest::newRow("Menu key on an option") << "Option1" << "Menu";
    }
    void Menu_opens_outside_the_boxes()
    {
        QFETCH(QString, control);
        QFETCH(QString, way);
        QVERIFY(!Actions().Menu());  // made only when first asked for
        QWidget& where = Control(control);
        if (way == "right-click") {
            const QPoint at(4, 4);
            // The event carries the point twice, in the widget's own coordinates and in those of
            // the screen. It is sent straight to the control, so a control that does not handle it
            // passes it up to its parents as it would a real right-click.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, where.mapToGlobal(at));
            QApplication::sendEvent(&where, &event);
        } else {
            where.setFocus(Qt::OtherFocusReason);
            Key(where, way == "Menu" ? Qt::Key_Menu : Qt::Key_F10,
                way == "Menu" ? Qt::NoModifier : Qt::ShiftModifier);
        }
        QVERIFY(QTest::qWaitFor([this] { return Open_Popup() != nullptr; }));
        QCOMPARE(Open_Popup(), Actions().Menu());
        QStringList items;
        for (const QAction* action : Open_Popup()->actions()) {
            // Separators are left out because they have no words to compare. The order of the
            // others counts, since the two lists are compared item by item.
            if (!action->isSeparator()) items << action->text();
        }
        QCOMPARE(items, QStringList({"Copy Today's Weather", "Weather Log…", "Advance 7 Days", "Advance Days…",
                                     "Undo", "Redo", "Open Campaign…", "Open Recent", "Save Campaign", "Save Campaign As…",
                                     "Climate", "Calendar…", "Season Follows Calendar", "Steady Climate",
                                     "Name Conditions", "Units", "Copy With Totals", "Forecast…"}));
        Close_Popups();
    }

    void A_box_shows_its_own_menu_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("right-click") << "right-click";
        QTest::newRow("Shift+F10") << "Shift+F10";
        QTest::newRow("Menu key") << "Menu";
    }
    void A_box_shows_its_own_menu()
    {
        QFETCH(QString, way);
        QLineEdit& box = Control<QLineEdit>("Wind_CV");
        box.setFocus(Qt::OtherFocusReason);
        if (way == "right-click") {
            const QPoint at(4, 4);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, box.mapToGlobal(at));
            QApplication::sendEvent(&box, &event);
        } else {
            Key(box, way == "Menu" ? Qt::Key_Menu : Qt::Key_F10, way == "Menu" ? Qt::NoModifier : Qt::ShiftModifier);
        }
        QVERIFY(QTest::qWaitFor([this] { return Open_Popup() != nullptr; }));
        QVERIFY(Open_Popup() != Actions().Menu());
        // A stronger check than the line above, which would also pass if the campaign menu had
        // been made and kept closed. Here it must not have been made at all, so the box handled
        // the click or key by itself.
        QVERIFY(!Actions().Menu());
        Close_Popups();
    }

    // Each row gives a step as a function, the name the history should have for it, and a text to
    // type first, if any. The functions take the test object as an argument because the data
    // function only stores them; the test calls them later, once its window is ready.
    void Undo_and_redo_restore_every_control_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<std::function<void(Campaign_Actions_Test&)>>("step");
        QTest::addColumn<QString>("typed");  // into Wind_SV before the step
        using Step = std::function<void(Campaign_Actions_Test&)>;
        QTest::newRow("Next Day") << "Next Day" << Step([](auto& t) { t.Click("Command4"); }) << "";
        QTest::newRow("Next Day over a typed box") << "Next Day" << Step([](auto& t) { t.Click("Command4"); })
                                                   << "7";
        QTest::newRow("Advance") << "Advance 7 Days"
                                 << Step([](auto& t) {
                                        t.Key_Outside(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
                                    })
                                 << "";
        QTest::newRow("Apply") << "Apply" << Step([](auto& t) { t.Click("Command3"); }) << "250";
        QTest::newRow("Restart") << "Restart" << Step([](auto& t) { t.Click("Command5"); }) << "";
        QTest::newRow("season") << "Summer (2)" << Step([](auto& t) { t.Click("Option8"); }) << "";
        QTest::newRow("terrain") << "Desert" << Step([](auto& t) { t.Click("Option19"); }) << "";
        QTest::newRow("OK in Edit Values") << "Edit Values" << Step([](auto& t) {
            Form2* edit = t.Open_Edit_Values();
            Type_Into(Control_In<QLineEdit>(*edit, "High_Mtn_Temp_Val"), "33");
            Click(*edit, "Command1");
        }) << "";
        QTest::newRow("climate") << "Climate Arctic"
                                 << Step([](auto& t) { t.Key_Outside(Qt::Key_3, Qt::ControlModifier); }) << "";
    }
    void Undo_and_redo_restore_every_control()
    {
        QFETCH(QString, label);
        QFETCH(std::function<void(Campaign_Actions_Test&)>, step);
        QFETCH(QString, typed);
        // A day of weather first, so that Restart and the choices change
        // what is shown.
        Click("Command4");
        Click("Command4");
        if (!typed.isEmpty()) Type_Into(Control<QLineEdit>("Wind_SV"), typed);
        const auto before = Snapshot(*window_);
        // The typed text is on screen but not yet in the model at this point. A step first reads
        // the boxes and then acts, so the state that undo must bring back already has the typed
        // value: with "7" typed, Wind_SV is "7" in it and not the value from before the typing.
        Model_State state_before = window_->State();
        // The step reads the boxes as typed first.
        if (!typed.isEmpty()) state_before.Wind_SV = typed.toStdString();
        // The log has to shrink and grow with the history. A step that logs days, such as the
        // seven of Advance, must lose them again on undo and get the same number back on redo.
        const std::size_t log_before = Actions().Log().Size();
        step(*this);
        const auto after = Snapshot(*window_);
        const Model_State state_after = window_->State();
        const std::size_t log_after = Actions().Log().Size();
        QCOMPARE(QString::fromStdString(std::string(Actions().Steps().Undo_Label())), label);

        Key_Outside(Qt::Key_Z, Qt::ControlModifier);
        // Screen, model and log are checked separately, because a restored model with stale
        // controls, or the reverse, would go unnoticed if only one of them were compared.
        QCOMPARE(Snapshot(*window_), before);
        QVERIFY(Same_State(window_->State(), state_before));
        QCOMPARE(Actions().Log().Size(), log_before);
        // Takes the words up to the first full stop. The announcement may go on to describe the
        // day that is now shown, and that part differs from row to row.
        QCOMPARE(Heard().section(u'.', 0, 0), QStringLiteral("Undid ") + label);
        QCOMPARE(QString::fromStdString(std::string(Actions().Steps().Redo_Label())), label);
        // Only a step that opened Edit Values has left such a window behind; in the other rows the
        // pointer is null and there is nothing to compare. Where it exists, its boxes must show
        // the restored tables and not the values typed before OK.
        if (Form2* edit = window_->Edit_Window()) QCOMPARE(edit->Texts(), Table_Cell_Texts(window_->State()));

        Key_Outside(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Snapshot(*window_), after);
        QVERIFY(Same_State(window_->State(), state_after));
        QCOMPARE(Actions().Log().Size(), log_after);
        QCOMPARE(Heard().section(u'.', 0, 0), QStringLiteral("Redid ") + label);
        // The climate's name is part of the campaign but not of what the snapshots of the controls
        // are compared for, so it gets a check of its own: "arctic" after the redo, then one more
        // undo.
        if (label.startsWith("Climate ")) {
            QCOMPARE(Actions().Snapshot().Climate, std::optional<std::string>("arctic"));
            Key_Outside(Qt::Key_Z, Qt::ControlModifier);
            // Undone, the tables are the built-in ones again, and say so.
            QCOMPARE(Actions().Snapshot().Climate, std::optional<std::string>("defaults"));
        }
    }

    // A screen reader meets the menu as the eye sees it: every item with
    // the key shown beside it, and the disabled ones reached by the arrows
    // and read as disabled, not passed over.
    void The_menu_is_read_as_it_is_seen()
    {
        Key_Outside(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(QTest::qWaitFor([this] { return Open_Popup() != nullptr; }));
        QMenu& menu = *Open_Popup();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&menu);
        QVERIFY(read);
        QStringList heard;
        QStringList disabled;
        // The children include the separators, which are skipped before the role is checked. A
        // disabled item goes into both lists, because it must be read like the others and also be
        // reported as disabled.
        for (int i = 0; i < read->childCount(); ++i) {
            QAccessibleInterface* item = read->child(i);
            QVERIFY(item);
            if (item->role() == QAccessible::Separator) continue;
            QCOMPARE(item->role(), QAccessible::MenuItem);
            heard << item->text(QAccessible::Name);
            if (item->state().disabled) disabled << item->text(QAccessible::Name);
        }
        QCOMPARE(heard, QStringList({"Copy Today's Weather Ctrl+C", "Weather Log… Ctrl+L",
                                     "Advance 7 Days Ctrl+Shift+N", "Advance Days… Ctrl+Shift+D", "Undo Ctrl+Z",
                                     "Redo Ctrl+Shift+Z", "Open Campaign… Ctrl+O", "Open Recent", "Save Campaign Ctrl+S",
                                     "Save Campaign As… Ctrl+Shift+S", "Climate", "Calendar… Ctrl+Shift+C",
                                     "Season Follows Calendar Ctrl+Shift+F", "Steady Climate Ctrl+Shift+T",
                                     "Name Conditions Ctrl+Shift+K", "Units", "Copy With Totals Ctrl+Shift+L",
                                     "Forecast… Ctrl+Shift+W"}));
        QCOMPARE(disabled, QStringList({"Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "Season Follows Calendar Ctrl+Shift+F"}));

        // From Advance Days… the arrow goes on to the disabled Undo, which
        // is focused, and Enter on it runs nothing.
        menu.setActiveAction(menu.actions().at(4));
        // Index 4 counts actions with separators: Advance Days… is only the fourth item, but one
        // separator comes before it. If items are added above it, that index has to move too.
        QTest::keyClick(&menu, Qt::Key_Down);
        // The child is looked up by the position of the active action, which works because the
        // menu's accessible children stand in the same order as its actions, separators included.
        QAccessibleInterface* undo = read->child(static_cast<int>(menu.actions().indexOf(menu.activeAction())));
        QVERIFY(undo);
        QCOMPARE(undo->text(QAccessible::Name), QStringLiteral("Undo Ctrl+Z"));
        QVERIFY(undo->state().focused);
        QVERIFY(undo->state().disabled);
        // A command that ran would announce something, so an unchanged announcement shows that
        // Enter did nothing on the disabled item.
        const QString heard_before = Heard();
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(Heard(), heard_before);
        Close_Popups();
    }

    void Menu_items_say_what_they_undo()
    {
        Click("Command4");
        Type_Into(Control<QLineEdit>("Temp_SV"), "-40");
        Click("Command3");
        // The history holds Next Day and then Apply. Two undos take both back and one redo brings
        // Next Day back, which leaves Next Day as the step to undo and Apply as the step to redo.
        // Having one on each side lets a single menu show both names.
        Key_Outside(Qt::Key_Z, Qt::ControlModifier);
        Key_Outside(Qt::Key_Z, Qt::ControlModifier);
        Key_Outside(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Key_Outside(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(QTest::qWaitFor([this] { return Open_Popup() != nullptr; }));
        QStringList items;
        for (const QAction* action : Open_Popup()->actions()) items << action->text();
        QVERIFY(items.contains("Undo Next Day"));
        QVERIFY(items.contains("Redo Apply"));
        Close_Popups();
    }

    void History_keeps_a_hundred_steps()
    {
        // Each call advances a single day and makes one step, so the number of steps undone can be
        // read off the day. 120 is chosen to be more than the hundred steps that must be kept.
        for (int day = 0; day < 120; ++day) window_->Actions().Advance(1);
        int undone = 0;
        while (Actions().Steps().Can_Undo()) {
            Actions().Undo();
            ++undone;
        }
        // The history may hold more than a hundred steps but not fewer. The day then shows that
        // each undo took back exactly one day: if 100 were undone, day 20 would be left.
        QVERIFY(undone >= 100);
        QCOMPARE(Text("Day_Val"), QString::number(120 - undone));
    }

    void Advance_writes_the_controls_once_and_logs_every_day()
    {
        Scripted_Dialogs* dialogs = &Dialogs();
        // The first Ctrl+Shift+D gets 365 and the second gets a cancelled dialog. Assigning the
        // queue replaces whatever was left in it.
        dialogs->days = {365, std::nullopt};
        const std::size_t log_before = Actions().Log().Size();
        QSignalSpy written(window_.get(), &Form1::Control_Written);
        Key_Outside(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Text("Day_Val"), QStringLiteral("365"));
        QCOMPARE(Actions().Log().Size(), log_before + 365);
        QCOMPARE(Actions().Log().Back().Day, std::int16_t(365));
        // The controls are written after the last day only. Writing them for each of the 365 days
        // would give 365 entries for Day_Val here, while the log above still has to gain one entry
        // for each day.
        QCOMPARE(Written_Names(written).count("Day_Val"), 1);
        QVERIFY(Text("Temperature_Val") != "---");
        QVERIFY(Heard().startsWith("Advanced 365 days. Day 365."));
        // Cancelled: nothing runs.
        Key_Outside(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Text("Day_Val"), QStringLiteral("365"));
    }

    void A_climate_fills_the_tables_and_the_totals_follow_later_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < Climates().size(); ++i) {
            // The std::string gives newRow the terminated text it needs. It may be a temporary,
            // since Qt Test makes its own copy of the row's name.
            QTest::newRow(std::string(Climates()[i].Name).c_str()) << static_cast<int>(i);
        }
    }
    void A_climate_fills_the_tables_and_the_totals_follow_later()
    {
        QFETCH(int, index);
        const Climate& climate = Climates()[static_cast<std::size_t>(index)];
        Form2* edit = Open_Edit_Values();
        // Edit Values is opened and cancelled first, so that its window exists with its boxes
        // filled. The climate must then reach those boxes as well as the model.
        Click(*edit, "Command2");
        const QStringList totals = {Text("Temp_Mod"), Text("Precip_Mod"), Text("Wind_Mod")};
        // The row's number is also its key: climate 3 is chosen with Ctrl+3. The digit keys have
        // consecutive codes, so adding the index to Key_0 gives the right one as long as the index
        // stays below ten.
        Key_Outside(Qt::Key_0 + index, Qt::ControlModifier);
        // The expected tables are made without the window, by committing the climate's texts into
        // a new state. The texts that come back are what the boxes should hold, and both the model
        // and the open Edit Values window are compared with them.
        Model_State expected;
        const Table_Texts texts = Commit_Tables(expected, Climate_Texts(climate));
        QCOMPARE(Table_Cell_Texts(window_->State()), texts);
        QCOMPARE(edit->Texts(), texts);
        // A climate changes the tables only. The totals on screen stay as they were until the next
        // Apply or choice, which the announcement has to say, since otherwise old totals next to
        // new tables would look wrong.
        QCOMPARE(QStringList({Text("Temp_Mod"), Text("Precip_Mod"), Text("Wind_Mod")}), totals);
        const QString name = QString::fromUtf8(climate.Name.data(), qsizetype(climate.Name.size()));
        QVERIFY(Heard().startsWith(QStringLiteral("Climate %1 chosen").arg(name)));
        QVERIFY(Heard().contains("next Apply or choice"));
        Click("Command3");
        const Weather_Triple modified = Modified(window_->State());
        QCOMPARE(Text("Temp_Mod"), QString::number(modified.Temp));
        // No season was chosen in this test, so the first row of the table is the one in use.
        // Apply must have taken its modifiers from the new tables.
        QCOMPARE(window_->State().Season_Mod, window_->State().Season_Table[0]);
    }

    void A_saved_campaign_reopens_with_the_same_future()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("campaign.skyloom");
        Scripted_Dialogs* dialogs = &Dialogs();
        dialogs->paths = {path};
        Click("Option5");
        Actions().Advance(12);
        // Text that is not a plain number is typed on purpose: the file has to keep a box as it
        // was typed, not the number that could be read from it.
        Type_Into(Control<QLineEdit>("Precip_SV"), "12abc");
        // Ctrl+S with no file yet asks for one, and writes it on the
        // keeper's thread.
        Key_Outside(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs->asked_for_paths, 1);
        QTRY_COMPARE(Actions().Campaign_Path(), path);
        QVERIFY(Heard().startsWith("Saved the campaign to campaign.skyloom"));

        // The other window keeps a copy of its own: two keepers writing one
        // file would take turns replacing it.
        const QString copy = folder.filePath("copy.skyloom");
        QVERIFY(QFile::copy(path, copy));
        std::unique_ptr<Form1> other = Second_Window();
        QVERIFY(other->Actions().Open_File(copy));
        QCOMPARE(Snapshot(*other), Snapshot(*window_));
        QCOMPARE(other->Actions().Log(), Actions().Log());
        // The history of steps is not part of the file, so a campaign just opened has nothing to
        // undo even though its log is complete.
        QVERIFY(!other->Actions().Steps().Can_Undo());
        // Equal weather on one day could be chance. Thirty days that match on every control are
        // only to be expected if the file carries whatever the following rolls depend on.
        for (int day = 0; day < 30; ++day) {
            QTest::mouseClick(&Control("Command4"), Qt::LeftButton);
            QTest::mouseClick(&Control_In<QAbstractButton>(*other, "Command4"), Qt::LeftButton);
            QCOMPARE(Snapshot(*other), Snapshot(*window_));
        }
        // Each file has followed its window.
        other->Actions().Finish_Writing();
        Actions().Finish_Writing();
        // The files are read only after both keepers have finished, since the writing happens on
        // another thread and a file read too early could be a day behind its window.
        for (const QString& kept : {path, copy}) {
            const Campaign_Reading reading = Open_Campaign(kept);
            QVERIFY2(reading.campaign, qPrintable(reading.error));
            QVERIFY(Same_State(reading.campaign->State, window_->State()));
        }
        QVERIFY(Dialogs().refusals.isEmpty());
    }

    void Edit_Values_boxes_travel_with_the_campaign()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("boxes.skyloom");
        Form2* edit = Open_Edit_Values();
        Type_Into(Control_In<QLineEdit>(*edit, "Swamp_Precip_Val"), "77 typed");
        // The box now holds "77 typed" while the table behind it keeps its old value. The file
        // must carry both, so the end of the test compares the boxes and the committed tables
        // separately.
        Click(*edit, "Command2");  // Cancel: typed, not committed
        QVERIFY(Actions().Save_File(path));

        std::unique_ptr<Form1> other = Second_Window();
        // The second window has its Edit Values window made before the campaign is opened. Opening
        // must then update boxes that already exist, and not merely fill them when the window is
        // first made.
        Click(*other, "Command1");
        Form2* other_edit = other->Edit_Window();
        QVERIFY(other_edit);
        Click(*other_edit, "Command2");
        QVERIFY(other->Actions().Open_File(path));
        QCOMPARE(Control_In<QLineEdit>(*other_edit, "Swamp_Precip_Val").text(), QStringLiteral("77 typed"));
        QCOMPARE(other_edit->Texts(), edit->Texts());
        QCOMPARE(Table_Cell_Texts(other->State()), Table_Cell_Texts(window_->State()));
    }

    void The_kept_file_follows_every_operation()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("kept.skyloom");
        QVERIFY(Actions().Save_File(path));
        // Next Day adds an entry to the log, so the file gets longer. Waiting for a larger size is
        // therefore enough to see that the keeper has written it.
        const qint64 saved_size = QFileInfo(path).size();
        Click("Command4");
        // Written by the keeper once the click is over, without being asked:
        // a day longer. (Only the size is looked at meanwhile: on Windows a
        // file open for reading cannot be replaced.)
        QTRY_VERIFY(QFileInfo(path).size() > saved_size);
        Actions().Finish_Writing();
        Campaign_Reading reading = Open_Campaign(path);
        QVERIFY2(reading.campaign, qPrintable(reading.error));
        QCOMPARE(reading.campaign->State.Day_Count, std::int16_t(1));
        Click("Option7");
        Actions().Choose_Climate(*Find_Climate("tropical"));
        // This undoes the climate, the last step, and not the season chosen before it. Option7 is
        // the seventh season, which is row 6 counted from 0, and the file must still hold that row
        // afterwards.
        Key_Outside(Qt::Key_Z, Qt::ControlModifier);
        Actions().Finish_Writing();
        reading = Open_Campaign(path);
        QVERIFY2(reading.campaign, qPrintable(reading.error));
        QVERIFY(Same_Campaign(*reading.campaign, Actions().Snapshot()));
        QCOMPARE(reading.campaign->State.Season_Row, 6);
        QVERIFY(Dialogs().refusals.isEmpty());
    }

    void A_refused_file_changes_nothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QByteArray good;
        {
            // The launcher is declared before the window so that it is destroyed after it, as the
            // window is given a reference to it. The block ends both once the JSON has been taken.
            Recording_Help_Launcher help;
            Form1 window(help);
            window.Actions().Advance(3);
            good = Campaign_Json(window.Actions().Snapshot());
        }
        QTest::newRow("not JSON") << QByteArray("Day 12: rain\n") << "";
        QTest::newRow("another program's JSON") << QByteArray(R"({"name": "x"})") << "";
        // Half of a good file has a proper beginning, so it cannot be turned down for its first
        // characters alone. An empty reason in a row means that any explanation will do.
        QTest::newRow("truncated") << good.left(good.size() / 2) << "";
        QTest::newRow("empty") << QByteArray() << "";
        QByteArray later = good;
        // Three days advanced are a file of version 2.
        later.replace("\"version\": 2", "\"version\": 7");
        QTest::newRow("later version") << later << "7";
        QByteArray day = good;
        // The replacement works only while the file spells the day exactly like this. Day_Count is
        // a 16-bit number, whose largest value is 32767, so 40000 has to be refused and not
        // wrapped round into another day. The refusal must name the number.
        day.replace("\"day\": 3,", "\"day\": 40000,");
        QTest::newRow("day out of range") << day << "40000";
    }
    void A_refused_file_changes_nothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString kept = folder.filePath("kept.skyloom");
        // A campaign is already kept before the bad file is tried, so the test can also see that
        // the refusal leaves the window keeping its former file.
        QVERIFY(Actions().Save_File(kept));
        const QString broken = folder.filePath("broken.skyloom");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        Scripted_Dialogs* dialogs = &Dialogs();
        dialogs->paths = {broken};
        Click("Command4");
        const auto shown = Snapshot(*window_);
        const Campaign before = Actions().Snapshot();
        const std::size_t undo_steps = Actions().Steps().Undo_Steps();

        Key_Outside(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs->refusals.size(), 1);
        QVERIFY2(dialogs->refusals.constFirst().startsWith("broken.skyloom was not opened: "),
                 qPrintable(dialogs->refusals.constFirst()));
        // The text must be longer than the fixed beginning, so some reason has to follow it even
        // in the rows that name no particular one.
        QVERIFY(dialogs->refusals.constFirst().size() > QStringLiteral("broken.skyloom was not opened: ").size());
        if (!reason.isEmpty()) {
            QVERIFY2(dialogs->refusals.constFirst().contains(reason), qPrintable(dialogs->refusals.constFirst()));
        }
        // Said once: by the box, which a screen reader reads, and not by
        // the announcer as well.
        QVERIFY2(!Heard().contains(dialogs->refusals.constFirst()), qPrintable(Heard()));
        QCOMPARE(Snapshot(*window_), shown);
        QVERIFY(Same_Campaign(Actions().Snapshot(), before));
        QCOMPARE(Actions().Steps().Undo_Steps(), undo_steps);
        QCOMPARE(Actions().Campaign_Path(), kept);
    }

    void A_kept_file_that_cannot_be_written_is_told_once_until_it_can()
    {
        QTemporaryDir folder;
        const QString place = folder.filePath("campaigns");
        QVERIFY(QDir().mkpath(place));
        const QString path = place + "/kept.skyloom";
        QVERIFY(Actions().Save_File(path));
        Scripted_Dialogs* dialogs = &Dialogs();
        // With its folder gone, no write can make the file.
        QVERIFY(Make_Writes_Fail(place, path));
        // Three failing writes must give one refusal, not three. Waiting for no time at all lets
        // pending events run, and Finish_Writing then sees each attempt through, so the three
        // changes do not melt into a single write.
        for (int day = 0; day < 3; ++day) {
            Click("Command4");
            QTest::qWait(0);
            Actions().Finish_Writing();
        }
        QTRY_COMPARE(dialogs->refusals.size(), 1);
        QVERIFY2(dialogs->refusals.constFirst().startsWith("The campaign could not be kept up to date: "),
                 qPrintable(dialogs->refusals.constFirst()));
        // The folder back: the next change is written, and said so.
        QVERIFY(Let_Writes_Work(place));
        Click("Command4");
        QTRY_COMPARE(Heard(), QStringLiteral("The campaign is kept up to date again in kept.skyloom."));
        Actions().Finish_Writing();
        Campaign_Reading reading = Open_Campaign(path);
        QVERIFY2(reading.campaign, qPrintable(reading.error));
        // Day 4 is the three days whose writes failed plus the one after the folder came back.
        // Each write holds the whole campaign, so the first that works catches up on the missed
        // days.
        QCOMPARE(reading.campaign->State.Day_Count, std::int16_t(4));
        // A new failure after the recovery is told again.
        QVERIFY(Make_Writes_Fail(place, path));
        Click("Command4");
        QTRY_COMPARE(dialogs->refusals.size(), 2);
        QVERIFY2(!Heard().contains(dialogs->refusals.constLast()), qPrintable(Heard()));
    }

    // Another window of this program keeps the file: a save onto it is
    // refused, naming the process, and an opening offers a copy that is
    // kept nowhere. The file stays as its keeper wrote it.
    void A_file_another_window_keeps_is_not_written_over_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("save onto it") << "save";
        QTest::newRow("open it, declining a copy") << "decline";
        QTest::newRow("open a copy") << "copy";
    }
    void A_file_another_window_keeps_is_not_written_over()
    {
        QFETCH(QString, way);
        QTemporaryDir folder;
        const QString path = folder.filePath("kept by the first.skyloom");
        QVERIFY(Actions().Save_File(path));
        Actions().Advance(2);
        Actions().Finish_Writing();
        const QByteArray written = Read_All(path);
        QVERIFY(!written.isEmpty());
        // Both windows belong to this one test program, so the process named as the holder is the
        // test's own. The lock has to tell windows apart, not only processes.
        const QString holder = QStringLiteral("(process %1 on ").arg(QCoreApplication::applicationPid());

        auto other = std::make_unique<Form1>(help_);
        auto scripted = std::make_unique<Scripted_Dialogs>();
        // The reference stays good because the window's actions keep the script alive for as long
        // as the window exists. It is taken before std::move empties the owning pointer.
        Scripted_Dialogs& dialogs = *scripted;
        other->Actions().Set_Dialogs(std::move(scripted));
        if (way == "save") {
            QVERIFY(!other->Actions().Save_File(path));
            QCOMPARE(dialogs.refusals.size(), 1);
            QVERIFY2(dialogs.refusals.constFirst().contains(holder), qPrintable(dialogs.refusals.constFirst()));
            QVERIFY(other->Actions().Campaign_Path().isEmpty());
        } else {
            // The only row that says yes is "copy". Its answer is also the result expected of
            // Open_File: declining leaves the second window at day 0, while a copy shows day 2 as
            // the first window wrote it.
            dialogs.answers = {way == "copy"};
            QCOMPARE(other->Actions().Open_File(path), way == "copy");
            QCOMPARE(dialogs.questions.size(), 1);
            QVERIFY2(dialogs.questions.constFirst().contains(holder), qPrintable(dialogs.questions.constFirst()));
            QCOMPARE(other->State().Day_Count, std::int16_t(way == "copy" ? 2 : 0));
            QVERIFY(other->Actions().Campaign_Path().isEmpty());
        }
        // Five more days would show up in the file if the second window wrote to it in spite of
        // its empty path. Pending writes and events are given their turn before the bytes are
        // compared.
        other->Actions().Advance(5);
        other->Actions().Finish_Writing();
        QTest::qWait(0);
        QCOMPARE(Read_All(path), written);
        // The first window still keeps it.
        Click("Command4");
        Actions().Finish_Writing();
        const Campaign_Reading reading = Open_Campaign(path);
        QVERIFY2(reading.campaign, qPrintable(reading.error));
        // The first window had advanced two days and then one more, which makes 3. The second
        // window's five days must not be among them.
        QCOMPARE(reading.campaign->State.Day_Count, std::int16_t(3));
        QVERIFY(Dialogs().refusals.isEmpty());
    }

    // A file changed under its keeper (by hand, a sync tool, another
    // program) is left as it is; the window says so and offers Save As.
    void A_kept_file_changed_elsewhere_is_left_as_it_is_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a line added") << "append";
        QTest::newRow("replaced by another file") << "replace";
        QTest::newRow("rewritten in place, same size, a second later") << "in place";
    }
    void A_kept_file_changed_elsewhere_is_left_as_it_is()
    {
        QFETCH(QString, change);
        QTemporaryDir folder;
        const QString path = folder.filePath("edited.skyloom");
        QVERIFY(Actions().Save_File(path));
        Click("Command4");
        Actions().Finish_Writing();
        QByteArray edited = Read_All(path);
        if (change == "append") {
            edited += "\n";
        } else if (change == "in place") {
            // A digit for a digit keeps the size the same, so that only the time of the change can
            // give the edit away. The "replace" row puts 12 for 1 instead, which makes the file
            // one byte longer.
            edited.replace("\"day\": 1,", "\"day\": 2,");
        } else {
            edited.replace("\"day\": 1,", "\"day\": 12,");
        }
        if (change == "replace") {
            const QString other = folder.filePath("other.skyloom");
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(edited);
            file.close();
#ifdef Q_OS_WIN
            // No rename replaces a file there.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(other, path));
#else
            // std::rename puts one file in the place of another in a single step, as many programs
            // do when they save. QFile::rename would not do here, because it refuses when the
            // target exists.
            QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
#endif
        } else {
            const QDateTime written_at = QFileInfo(path).lastModified();
            QFile file(path);
            // ReadWrite opens the file without emptying it, and writing starts at its first byte.
            // The edited text is never shorter than the old one, so no old bytes are left at the
            // end.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(edited), edited.size());
            // An editor saves a while after the keeper: the time tells.
            QVERIFY(file.setFileTime(written_at.addSecs(1), QFileDevice::FileModificationTime));
            file.close();
        }
        Scripted_Dialogs* dialogs = &Dialogs();
        // The count is taken just before the change that finds the edited file. The one dialog
        // that follows must be the offer of Save As, which an empty queue cancels.
        const int asked_before = dialogs->asked_for_paths;
        Click("Command4");
        Actions().Finish_Writing();
        QTRY_COMPARE(dialogs->refusals.size(), 1);
        QVERIFY2(dialogs->refusals.constFirst().startsWith("edited.skyloom was changed by another program or by hand"),
                 qPrintable(dialogs->refusals.constFirst()));
        // The box reads the reason out; it is not announced as well.
        QVERIFY2(!Heard().contains(dialogs->refusals.constFirst()), qPrintable(Heard()));
        QCOMPARE(dialogs->asked_for_paths, asked_before + 1);  // Save As, cancelled here
        QCOMPARE(Read_All(path), edited);
        QVERIFY(Actions().Campaign_Path().isEmpty());
        // Giving up the file includes giving up its lock. Otherwise other windows would be told
        // that it is still being kept here.
        QVERIFY(!QFile::exists(Campaign_Lock_Path(path)));
        // Kept no more: later days go nowhere, and nothing more is said.
        Click("Command4");
        Actions().Finish_Writing();
        QTest::qWait(0);
        QCOMPARE(Read_All(path), edited);
        QCOMPARE(dialogs->refusals.size(), 1);
        // Saved onto it on purpose, through Save As, it is written and
        // kept again.
        dialogs->paths = {path};
        Key_Outside(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(Actions().Campaign_Path(), path);
        // The days clicked while nothing was being kept are not lost: the window still had them,
        // and saving writes its current state, day 3, over the edited file.
        QCOMPARE(Day_In(path), window_->State().Day_Count);
        QCOMPARE(dialogs->refusals.size(), 1);
    }

    // Days the kept file could not take are put aside at close, which asks
    // nothing, and offered at the next opening of the file; a run whose
    // writes all went through puts nothing aside.
    void Closing_after_failed_writes_keeps_the_days_for_the_next_opening_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("take");
        QTest::newRow("failed, the days taken") << true << true;
        QTest::newRow("failed, the days declined") << true << false;
        QTest::newRow("never failed") << false << false;
    }
    void Closing_after_failed_writes_keeps_the_days_for_the_next_opening()
    {
        QFETCH(bool, fail);
        QFETCH(bool, take);
        // A state folder of the test's own, to see everything put in it.
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        // The guard puts the shared folder back however the test ends. A failed QVERIFY returns
        // from the function at once, and a reset on the last line would then be skipped, leaving
        // later tests with a folder that has been deleted.
        const auto restore =
            qScopeGuard([this] { qputenv("XDG_STATE_HOME", QFile::encodeName(state_folder_.path())); });
        QTemporaryDir folder;
        const QString place = folder.filePath("campaigns");
        QVERIFY(QDir().mkpath(place));
        // The name has spaces and letters outside ASCII, and both must survive into the name of
        // the recovery copy, which starts with the name of the campaign.
        const QString path = place + QStringLiteral("/langer Krieg über Ödland.skyloom");
        QVERIFY(Actions().Save_File(path));
        const QByteArray saved = Read_All(path);
        Scripted_Dialogs* dialogs = &Dialogs();
        if (fail) QVERIFY(Make_Writes_Fail(place, path));
        // Five days whose writes fail or succeed with the row, and one more below, make day 6. The
        // file as first saved is at day 0, so the two versions can be told apart by their day.
        for (int day = 0; day < 5; ++day) Click("Command4");
        Actions().Finish_Writing();
        QTRY_COMPARE(dialogs->refusals.size(), fail ? 1 : 0);
        // One more day, still waiting for its turn to be written as the
        // window closes: closing writes it.
        Click("Command4");
        const QString recovery = Recovery_Path(path);
#ifndef Q_OS_WIN
        QVERIFY(recovery.startsWith(state.path() + QStringLiteral("/skyloom/recovery/langer Krieg über Ödland-")));
#endif
        QVERIFY(window_->close());
        QVERIFY(dialogs->questions.isEmpty());
        if (!fail) {
            QCOMPARE(Day_In(path), std::int16_t(6));
            QVERIFY(!QFileInfo::exists(recovery));
#ifndef Q_OS_WIN
            // Nothing at all may be left in the state folder, not even an empty folder for
            // recovery copies. This is why the test uses a state folder of its own.
            QVERIFY(QDir(state.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
#endif
            return;
        }
        QCOMPARE(Day_In(recovery), std::int16_t(6));

        // The file as it was last written, in its folder again.
        QVERIFY(Let_Writes_Work(place));
        // Opening for writing creates the file where it went with its folder, and empties it where
        // it was only held open. Either way it then holds day 0 again, older than the recovery
        // copy.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(saved);
        file.close();
        window_ = std::make_unique<Form1>(help_);
        // The old pointer went with the old window, so the script has to be asked for again and
        // its answer set before the file is opened.
        dialogs = &Dialogs();
        dialogs->answers = {take};
        QVERIFY(Actions().Open_File(path));
        QCOMPARE(dialogs->questions.size(), 1);
        // The user has to choose between two versions, so the question must name the day of each:
        // 6 in the copy put aside and 0 in the file.
        QVERIFY2(dialogs->questions.constFirst().contains("day 6") && dialogs->questions.constFirst().contains("day 0"),
                 qPrintable(dialogs->questions.constFirst()));
        QCOMPARE(Text("Day_Val"), take ? QStringLiteral("6") : QStringLiteral("0"));
        // Taking the days also writes them to the file, so a second crash or close does not bring
        // them back to depend on a copy. The recovery copy goes in both cases, or a declined one
        // would be offered again at each opening.
        QCOMPARE(Day_In(path), std::int16_t(take ? 6 : 0));
        QVERIFY(!QFile::exists(recovery));
        QCOMPARE(Actions().Campaign_Path(), path);
        QVERIFY(dialogs->refusals.isEmpty());
    }

    void Writing_that_works_again_is_shown_on_screen()
    {
        QTemporaryDir folder;
        const QString place = folder.filePath("campaigns");
        QVERIFY(QDir().mkpath(place));
        const QString path = place + "/kept.skyloom";
        QVERIFY(Actions().Save_File(path));
        Scripted_Dialogs* dialogs = &Dialogs();
        QVERIFY(Make_Writes_Fail(place, path));
        Click("Command4");
        Actions().Finish_Writing();
        QTRY_COMPARE(dialogs->refusals.size(), 1);
        // The failure itself is a refusal, not a notice. The notice is reserved for the moment
        // when writing works again and must come once.
        QVERIFY(dialogs->notices.isEmpty());
        QVERIFY(Let_Writes_Work(place));
        Click("Command4");
        Actions().Finish_Writing();
        QTRY_COMPARE(dialogs->notices.size(), 1);
        QCOMPARE(dialogs->notices.constFirst(),
                 QStringLiteral("The campaign is kept up to date again in kept.skyloom."));
    }

    void An_unwritable_file_is_refused()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("no-such-folder/campaign.skyloom");
        Scripted_Dialogs* dialogs = &Dialogs();
        // The folder in the path was never made, and saving does not make it. The failed save must
        // also leave the window with no campaign path, or it would go on trying to keep a file
        // there.
        QVERIFY(!Actions().Save_File(path));
        QCOMPARE(dialogs->refusals.size(), 1);
        QVERIFY(dialogs->refusals.constFirst().startsWith("The campaign was not saved to campaign.skyloom: "));
        QVERIFY2(!Heard().contains(dialogs->refusals.constFirst()), qPrintable(Heard()));
        QVERIFY(Actions().Campaign_Path().isEmpty());
    }

    void The_log_window_shows_the_days_newest_first()
    {
        QVERIFY(!Actions().Log_Window_Made());
        Click("Command4");
        Click("Option3");
        Click("Command4");
        Key_Outside(Qt::Key_L, Qt::ControlModifier);
        Log_Window* log = Actions().Log_Window_Made();
        QVERIFY(log);
        QVERIFY(log->isVisible());
        QTableView& table = log->Table();
        QAbstractItemModel& model = *table.model();
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Day"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cause"));
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Temperature"));
        // The newest entry is row 0, so the rows read upwards in time: row 3 is the start on day
        // 0, row 2 the first Next Day, row 1 the choice of Winter (3) and row 0 the second Next
        // Day.
        QCOMPARE(model.rowCount(), 4);  // the start, Next Day, Winter (3), Next Day
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("2"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Winter (3)"));
        QCOMPARE(model.index(0, 4).data().toString(), Text("Temperature_Val"));
        QCOMPARE(model.index(3, 0).data().toString(), QStringLiteral("0"));
        QCOMPARE(model.index(3, 4).data().toString(), QStringLiteral("---"));
        const QStringList causes = {model.index(0, 1).data().toString(), model.index(1, 1).data().toString(),
                                    model.index(2, 1).data().toString(), model.index(3, 1).data().toString()};
        QCOMPARE(causes, (QStringList{"Next Day", "New Season", "Next Day", "Start"}));
        // A screen reader gets the log as a table whose cells know their
        // column's header.
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&table);
        QVERIFY(seen);
        QCOMPARE(seen->role(), QAccessible::Table);
        QAccessibleTableInterface* grid = seen->tableInterface();
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->columnCount(), model.columnCount());
        for (int column = 0; column < grid->columnCount(); ++column) {
            QAccessibleInterface* cell = grid->cellAt(0, column);
            QVERIFY(cell && cell->tableCellInterface());
            // Each cell must name exactly one header, and its text must be the model's own
            // heading. This is how a screen reader can say "Temperature" before the word in the
            // cell.
            const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
            // Qt 6.4 hands the header cells over unregistered: the cache
            // takes them, as it does every interface it makes itself.
            for (QAccessibleInterface* header : headers) QAccessible::registerAccessibleInterface(header);
            QCOMPARE(headers.size(), 1);
            QCOMPARE(headers.first()->text(QAccessible::Name), model.headerData(column, Qt::Horizontal).toString());
        }
        QCOMPARE(grid->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("Winter (3)"));
        QCOMPARE(grid->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("New Season"));
        // The log follows further operations and undo.
        window_->activateWindow();
        Click("Command4");
        QCOMPARE(model.rowCount(), 5);
        Actions().Undo();
        QCOMPARE(model.rowCount(), 4);

        table.selectRow(1);
        const QString selection = log->Copy_Selection();
        QCOMPARE(QGuiApplication::clipboard()->text(), selection);
        // The copied text ends in a line break, so the empty piece after it is skipped. One
        // selected row then gives two lines, headings and day, while copying the whole log gives
        // five for its four entries.
        QStringList lines = selection.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("Day\tCause\tSeason\tTerrain\tTemperature\t"));
        QVERIFY(lines[1].startsWith("1\tNew Season\tWinter (3)\tHigh Mountains\t"));
        lines = log->Copy_All().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
    }

    void The_log_window_keeps_its_selection_as_days_come_and_go()
    {
        Click("Command4");
        Click("Command4");
        Key_Outside(Qt::Key_L, Qt::ControlModifier);
        Log_Window* log = Actions().Log_Window_Made();
        QVERIFY(log);
        QTableView& table = log->Table();
        // The selected days as the Copy button would give them.
        const auto selected = [&] {
            // selectedRows promises no order, so the rows are sorted before they are turned into
            // text. Text is compared instead of row numbers because each new day moves the older
            // ones down a row.
            std::vector<int> rows;
            for (const QModelIndex& index : table.selectionModel()->selectedRows()) rows.push_back(index.row());
            std::sort(rows.begin(), rows.end());
            return Log_Rows_Text(log->Model(), rows);
        };
        table.selectRow(1);  // day 1
        const QString day_1 = selected();
        QVERIFY(day_1.contains(QStringLiteral("\n1\t")));
        window_->activateWindow();
        Click("Command4");
        // There are now four rows: days 3, 2 and 1, then the start. Day 1 has moved from row 1 to
        // row 2, and both the selection and the current row have to move with it.
        QCOMPARE(table.model()->rowCount(), 4);
        QCOMPARE(selected(), day_1);
        QCOMPARE(table.currentIndex().row(), 2);
        Actions().Undo();
        QCOMPARE(table.model()->rowCount(), 3);
        QCOMPARE(selected(), day_1);
        Actions().Redo();
        QCOMPARE(selected(), day_1);

        // A full log drops its oldest day for each new one: the bottom row
        // goes, and a day selected near the bottom stays selected.
        while (table.model()->rowCount() < int(Weather_Log::Max_Entries)) Actions().Advance(Max_Advance_Days);
        const int bottom = table.model()->rowCount() - 1;
        // The day one above the bottom is chosen because it just survives. The next day is added
        // at the top and the oldest falls off the bottom, so the row count stays the same and this
        // day ends up in the last row.
        table.selectRow(bottom - 1);
        const QString near_bottom = selected();
        Actions().Advance(1);
        QCOMPARE(table.model()->rowCount(), int(Weather_Log::Max_Entries));
        QCOMPARE(selected(), near_bottom);
        QCOMPARE(table.currentIndex().row(), bottom);
        QCOMPARE(table.model()->index(0, 0).data().toString(), Text("Day_Val"));
        // Opening a campaign shows its own log afresh.
        QTemporaryDir folder;
        const QString path = folder.filePath("short.skyloom");
        QVERIFY(Actions().Save_File(path));
        Actions().Finish_Writing();
        // Undo first moves the window away from the saved state, so opening the file has something
        // to bring back. The number of rows alone would not show it, but the day in the top row
        // does.
        Actions().Undo();
        QVERIFY(Actions().Open_File(path));
        QCOMPARE(table.model()->rowCount(), int(Weather_Log::Max_Entries));
        QCOMPARE(table.model()->index(0, 0).data().toString(), Text("Day_Val"));
        QVERIFY(table.selectionModel()->selectedRows().isEmpty());
    }

    void Csv_fields_are_quoted_where_they_must_be_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Winter (1)" << "Winter (1)";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma") << "Cold, wet" << "\"Cold, wet\"";
        // A quote inside a field is doubled and the whole field is put in quotes. The two quotes
        // round "big" become four, and two more enclose the field, as commas and line breaks also
        // require.
        QTest::newRow("quote") << "the \"big\" storm" << "\"the \"\"big\"\" storm\"";
        QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
        QTest::newRow("spaces kept") << " -10 " << " -10 ";
    }
    void Csv_fields_are_quoted_where_they_must_be()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(Csv_Field(text), field);
    }

    // Each of the log window's buttons has an access key of its own, and
    // nothing else in the window takes it.
    void The_log_buttons_answer_their_access_keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("heard");  // empty: the export asks for a path
        QTest::newRow("Alt+C copies the current day") << int(Qt::Key_C) << "Copied 1 day.";
        QTest::newRow("Alt+A copies them all") << int(Qt::Key_A) << "Copied all 3 days.";
        QTest::newRow("Alt+E exports") << int(Qt::Key_E) << "";
    }
    void The_log_buttons_answer_their_access_keys()
    {
        QFETCH(int, key);
        QFETCH(QString, heard);
        // Two days after the start make three entries, which is why Alt+A speaks of 3 days. Alt+C
        // takes only the current row, set below to the newest one.
        Actions().Advance(2);
        Actions().Show_Log();
        Log_Window* log = Actions().Log_Window_Made();
        QVERIFY(Wait_Until_Active(log));
        log->Table().setCurrentIndex(log->Table().model()->index(0, 0));

        // The key is sent to whatever has the focus, not to the button, because an access key must
        // work from elsewhere in the window. This needs the log window to be active first, or the
        // focus could be in another window.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::AltModifier);

        const Announcer* told = log->findChild<Announcer*>();
        QVERIFY(told);
        // A button's access key clicks it as the pointer would, a moment on.
        QTRY_COMPARE(Dialogs().asked_for_paths + told->Sentence().size() > 0, true);
        QCOMPARE(told->Sentence(), heard);
        // Copying announces a sentence and asks for no path; exporting asks for one path and,
        // cancelled by the empty queue, announces nothing. So each row also shows that its key did
        // not set off another button.
        QCOMPARE(Dialogs().asked_for_paths, heard.isEmpty() ? 1 : 0);
        QCOMPARE(QGuiApplication::clipboard()->text().isEmpty(), heard.isEmpty());
    }

    void The_log_exports_csv()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("log.csv");
        Actions().Advance(2);
        Dialogs().paths = {path};
        Actions().Show_Log();
        Actions().Log_Window_Made()->Export_Csv();
        const QByteArray csv = Read_All(path);
        // Lines end in CR and LF. Splitting at the LF leaves the CR on each line, as the expected
        // headings show, and gives one empty piece after the last line: headings, three days and
        // that piece make five.
        const QList<QByteArray> lines = csv.split('\n');
        QCOMPARE(lines.size(), 5);  // headings, three days, and the end after the last CRLF
        QCOMPARE(lines[0], QByteArray("Day,Cause,Season,Terrain,Climate,Temperature,Temperature Modified,"
                                      "Precipitation,Precipitation Modified,Wind,Wind Modified\r"));
        // The two commas after the terrain enclose an empty Climate field. The field has to be
        // there even when empty, or the values after it would stand under the wrong headings.
        QVERIFY(lines[1].startsWith("0,Start,Winter (1),High Mountains,,---,"));
        QVERIFY(lines[3].startsWith("2,Advance,Winter (1),High Mountains,,"));
        QVERIFY(csv.endsWith("\r\n"));
    }

    // Each test starts with no campaign opened or saved before.
    void Forget_Recent_Campaigns()
    {
        // Removing fails when there is no list yet, which is fine, so the result is not looked at.
        // What counts is checked on the next line.
        QFile::remove(Recent_Campaigns_File());
        QVERIFY(!QFileInfo::exists(Recent_Campaigns_File()));
    }
    // Opens the campaign menu and then the one inside it, and returns the texts as shown. The
    // flags are added to the list passed in, not put in place of what it holds, so a caller must
    // hand over an empty one. Both menus are closed again before it returns.
    QStringList Recent_Menu_Texts(QList<bool>* enabled = nullptr)
    {
        window_->Actions().Popup_Menu(window_->mapToGlobal(QPoint(5, 5)));
        auto* recent = window_->findChild<QMenu*>("Recent_Menu");
        if (!recent) return {};
        // As the pointer or a key opens it.
        recent->popup(window_->mapToGlobal(QPoint(40, 40)));
        QStringList texts;
        for (QAction* action : recent->actions()) {
            texts << action->text();
            if (enabled) *enabled << action->isEnabled();
        }
        Close_Popups();
        return texts;
    }

    void Recent_campaigns_are_newest_first_and_kept_only_once_used()
    {
        Forget_Recent_Campaigns();
        QTemporaryDir folder;
        Scripted_Dialogs* dialogs = &Dialogs();
        // What opens and saves nothing writes no list.
        Actions().Advance(3);
        Key_Outside(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Recent_Menu_Texts(), QStringList{"No Recent Campaigns"});
        // With no recent campaign there is nothing for this key to open. It must not create a
        // list, nor open a file by some other way.
        Key_Outside(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Actions().Campaign_Path(), QString());
        QVERIFY(!QFileInfo::exists(Recent_Campaigns_File()));

        // Ten saves, then the sixth opened again: it comes first, once, and
        // the oldest two fall off the end.
        QStringList saved;
        // The files are c0 to c9, with c9 the newest. Opening c5 moves it to the front, giving c5,
        // c9, c8, c7, c6, c4, c3, c2; eight places are kept, so c1 and c0 drop out.
        for (int number = 0; number < 10; ++number) {
            saved << folder.filePath(QStringLiteral("c%1.skyloom").arg(number));
            QVERIFY(Actions().Save_File(saved.constLast()));
        }
        dialogs->paths = {saved[5]};
        Key_Outside(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Actions().Campaign_Path(), saved[5]);
        QStringList expected = {saved[5], saved[9], saved[8], saved[7], saved[6], saved[4], saved[3], saved[2]};
        for (QString& path : expected) path = QDir::toNativeSeparators(path);
        QCOMPARE(Recent_Menu_Texts(), expected);

        // A file that is gone is shown, and cannot be chosen.
        QVERIFY(QFile::remove(saved[9]));
        // The missing file is c9, second in the list, so only the second flag is false. It keeps
        // its place, and the files after it do not move up.
        QList<bool> enabled;
        const QStringList texts = Recent_Menu_Texts(&enabled);
        QCOMPARE(texts[1], tr("%1 (not found)").arg(QDir::toNativeSeparators(saved[9])));
        QCOMPARE(enabled, (QList<bool>{true, false, true, true, true, true, true, true}));

        // The list outlives the window, and Ctrl+Shift+O opens its first.
        Actions().Advance(4);
        // The campaign was saved on day 3 and has since gone on by 4, so c6 now holds day 7. The
        // day checked at the end shows that the key opened this file, and not one of those still
        // at day 3.
        QVERIFY(Actions().Save_File(saved[6]));
        window_ = std::make_unique<Form1>(help_);
        window_->show();
        QVERIFY(Wait_Until_Active(window_.get()));
        Key_Outside(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Actions().Campaign_Path(), saved[6]);
        QCOMPARE(window_->State().Day_Count, 7);
        QVERIFY(Dialogs().refusals.isEmpty());
    }

    void File_dialogs_start_where_the_campaigns_are()
    {
        Forget_Recent_Campaigns();
        QTemporaryDir working, first, second;
        const QString before = QDir::currentPath();
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        // The program runs in a folder that has nothing to do with campaigns, so a dialog that
        // fell back on the current folder would be noticed. The guard is declared after the
        // temporary folders and so runs before they are deleted.
        QVERIFY(QDir::setCurrent(working.path()));
        Scripted_Dialogs* dialogs = &Dialogs();
        const QString csv = QStringLiteral("weather-log.csv");
        Actions().Show_Log();

        // Nothing used yet: Documents, for each dialog.
        Actions().Ask_And_Open();
        Actions().Ask_And_Save_As();
        Actions().Log_Window_Made()->Export_Csv();
        // An open dialog is given just a folder, a save dialog a folder with a suggested file
        // name. Each of the three was cancelled, so none has changed where the next one starts.
        QCOMPARE(dialogs->folders, (QStringList{documents_, QDir(documents_).filePath("campaign.skyloom"),
                                                QDir(documents_).filePath(csv)}));
        dialogs->folders.clear();

        // A campaign saved in one folder: the export goes beside it, and
        // Save As offers the file itself.
        const QString kept = first.filePath("kept.skyloom");
        // One path for three dialogs: the first Save As takes it, while the second and the export
        // are cancelled and only leave their suggestion behind. That suggestion is what is
        // compared.
        dialogs->paths = {kept};
        Actions().Ask_And_Save_As();
        QTRY_COMPARE(Actions().Campaign_Path(), kept);
        Actions().Ask_And_Save_As();
        Actions().Log_Window_Made()->Export_Csv();
        QCOMPARE(dialogs->folders, (QStringList{QDir(documents_).filePath("campaign.skyloom"), kept,
                                                first.filePath(csv)}));
        dialogs->folders.clear();

        // A file chosen in another folder makes it the last one used; the
        // export still goes beside the kept campaign.
        dialogs->paths = {second.filePath("elsewhere.csv")};
        // The first export uses up the path in the second folder. The next export still starts
        // beside the kept campaign, while opening starts in the second folder, the last one
        // chosen.
        Actions().Log_Window_Made()->Export_Csv();
        Actions().Log_Window_Made()->Export_Csv();
        Actions().Ask_And_Open();
        QCOMPARE(dialogs->folders, (QStringList{first.filePath(csv), first.filePath(csv), second.path()}));

        // The next run starts in the folder of the campaign used last. The
        // old window's dialogs go with it, so what they were asked is kept.
        const QStringList asked_before = dialogs->folders;
        window_ = std::make_unique<Form1>(help_);
        window_->show();
        Actions().Ask_And_Open();
        // The first folder is expected, not the second, although the second was used later. Only a
        // table was exported there, and the new window goes by the list of campaigns.
        QCOMPARE(Dialogs().folders, QStringList{first.path()});
        for (const QString& asked : asked_before + Dialogs().folders) {
            QVERIFY2(!asked.startsWith(working.path()), qPrintable(asked));
        }
    }

    void The_free_area_names_the_menu_and_its_keys()
    {
        Dialogs();
        const auto tip_at = [](QWidget& where, QPoint at) {
            // The event is sent by hand instead of resting the pointer and waiting. The function
            // returns the text only if a tip is on screen, so an empty result means that none was
            // shown.
            QHelpEvent event(QEvent::ToolTip, at, where.mapToGlobal(at));
            QApplication::sendEvent(&where, &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // A corner of the window, away from every control.
        QPoint free(2, 2);
        QVERIFY(!window_->childAt(free));
        const QString tip = tip_at(*window_, free);
        QToolTip::hideText();
        // A tip does not vanish the moment it is told to hide, so this waits until it has.
        // Otherwise the old tip could be taken for one belonging to the button further down.
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY2(tip.contains("Shift+F10") && tip.contains("Ctrl+Shift+O") && tip.contains("Ctrl+L"),
                 qPrintable(tip));
        // The tip must not be set as the window's own property. A control without a tip passes the
        // event up to its parents, and a tip set there would then come up over the controls as
        // well.
        QVERIFY(window_->toolTip().isEmpty());
        // Over a control it is not shown, even where the control has no tip.
        QWidget& next_day = Control("Command4");
        QVERIFY(next_day.toolTip().isEmpty());
        QCOMPARE(tip_at(next_day, QPoint(next_day.width() / 2, next_day.height() / 2)), QString());
        QToolTip::hideText();
    }

    void A_file_named_at_start_is_opened_or_refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("opens");
        // The content is empty because the test makes this file itself by saving a campaign. In
        // the last row the empty content means that no file is written at all.
        QTest::newRow("good") << "good.skyloom" << QByteArray() << true;
        QTest::newRow("bad") << "bad.skyloom" << QByteArray("not a campaign\n") << false;
        QTest::newRow("missing") << "missing.skyloom" << QByteArray() << false;
    }
    void A_file_named_at_start_is_opened_or_refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, opens);
        Forget_Recent_Campaigns();
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (opens) {
            Actions().Advance(9);
            QVERIFY(Actions().Save_File(path));
            // Saving has just put this file on the list of recent campaigns. The list is cleared
            // again so that finding the file there at the end can only come from opening it at the
            // start.
            Forget_Recent_Campaigns();
        } else if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        window_ = std::make_unique<Form1>(help_);
        window_->show();
        Scripted_Dialogs* dialogs = &Dialogs();
        // Named as a file manager names it, or relative to where it starts.
        const QString before = QDir::currentPath();
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        QVERIFY(QDir::setCurrent(folder.path()));
        // The argument list begins with the program's name, as on a real command line. The name is
        // relative and the result is the full path, even for a file that is missing; with no name
        // given the result is empty.
        QCOMPARE(Open_At_Start(*window_, {"skyloom", name}), path);
        QCOMPARE(Open_At_Start(*window_, {"skyloom"}), QString());
        if (opens) {
            // The path comes back at once but the opening is waited for, as it may take place only
            // when events are next handled. The refusal in the other branch is waited for in the
            // same way.
            QTRY_COMPARE(Actions().Campaign_Path(), path);
            QCOMPARE(window_->State().Day_Count, 9);
            QVERIFY(dialogs->refusals.isEmpty());
            QCOMPARE(Recent_Campaigns(Recent_Campaigns_File()).Paths(), QStringList{path});
        } else {
            QTRY_COMPARE(dialogs->refusals.size(), 1);
            QVERIFY2(dialogs->refusals.constFirst().startsWith(name + " was not opened: "),
                     qPrintable(dialogs->refusals.constFirst()));
            QCOMPARE(Actions().Campaign_Path(), QString());
            QCOMPARE(window_->State().Day_Count, 0);
            QVERIFY(window_->isVisible());
            // A file that could not be opened must not be offered again as a recent one. The
            // window itself stays open on day 0 and can be used.
            QVERIFY(!QFileInfo::exists(Recent_Campaigns_File()));
        }
    }
};

// Makes a QApplication, which the widgets need, and runs the slots. Since the class with Q_OBJECT
// is defined in a .cpp file, the code that moc makes for it has to be included below, after the
// class.
QTEST_MAIN(Campaign_Actions_Test)
#include "campaign_actions_test.moc"
