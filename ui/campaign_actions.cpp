// The context menu, its shortcuts and what each of its items runs.
#include "ui/campaign_actions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

#include "campaign/campaign_file.h"
#include "campaign/campaign_keeper.h"
#include "campaign/campaign_lock.h"
#include "model/entries.h"
#include "model/numbers.h"
#include "ui/accessibility/accessibility.h"
#include "ui/calendar_actions.h"
#include "ui/choice_actions.h"
#include "ui/edit_window.h"
#include "ui/log_window.h"
#include "ui/free_area_tip.h"
#include "ui/main_window.h"
#include "ui/start_folders.h"

namespace skyloom {
namespace {

// Advance_Week hands this to Advance, which does nothing unless it lies from 1 to
// Max_Advance_Days. The menu text "Advance 7 Days" spells the number out by itself, so the two
// must change together.
constexpr int Week = 7;

QString From_Model(std::string_view text)
{
    // A string_view need not end in a null character, so its size goes along. The QString is a
    // copy and may outlive the view.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString File_Name(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

Campaign_Actions::Campaign_Actions(Form1& window, Campaign_Document& document)
    : window_(window), document_(document), recent_(Recent_Campaigns_File())
{
    Set_Dialogs(Make_Toolkit_Dialogs());
    // The actions exist from the start for their shortcuts, which work
    // anywhere in the window. A box takes its own keys first (Ctrl+C copies
    // its selection, Ctrl+Z undoes its typing), since a line edit claims
    // those keys before any window shortcut sees them.
    copy_ = Add_Action(QStringLiteral("Copy Today's Weather"), {QKeySequence::Copy}, &Campaign_Actions::Copy_Weather);
    log_action_ = Add_Action(QStringLiteral("Weather Log…"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
                             &Campaign_Actions::Show_Log);
    advance_week_ = Add_Action(QStringLiteral("Advance 7 Days"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
                               &Campaign_Actions::Advance_Week);
    advance_days_ = Add_Action(QStringLiteral("Advance Days…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
                               &Campaign_Actions::Ask_And_Advance);
    undo_ = Add_Action(QStringLiteral("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &Campaign_Actions::Undo);
    redo_ = Add_Action(QStringLiteral("Redo"),
                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                       &Campaign_Actions::Redo);
    open_ = Add_Action(QStringLiteral("Open Campaign…"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
                       &Campaign_Actions::Ask_And_Open);
    open_most_recent_ = Add_Action(QStringLiteral("Open Most Recent"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
                                   &Campaign_Actions::Open_Most_Recent);
    save_ = Add_Action(QStringLiteral("Save Campaign"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, &Campaign_Actions::Save);
    save_as_ = Add_Action(QStringLiteral("Save Campaign As…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                          &Campaign_Actions::Ask_And_Save_As);
    // Ctrl+0 for the built-in defaults, Ctrl+1 and on for the others.
    int number = 0;
    for (const Climate& climate : Climates()) {
        auto* action = new QAction(From_Model(climate.Name), this);
        if (number <= 9) action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number)));
        ++number;
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, &climate] { Choose_Climate(climate); });
        window_.addAction(action);
        climate_actions_.push_back(action);
    }
    // Shift+F10, and the Menu key where the window system does not make it
    // a context menu event. Where it does (X11, Wayland, Windows) that event
    // comes before the key, the menu it opens takes the keyboard, and the
    // key never reaches this shortcut.
    auto* menu_keys = new QAction(this);
    menu_keys->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
    menu_keys->setShortcutContext(Qt::WindowShortcut);
    connect(menu_keys, &QAction::triggered, this, &Campaign_Actions::Open_Menu_From_Keyboard);
    window_.addAction(menu_keys);
    calendar_ = new Calendar_Actions(window_, document_, this);
    choices_ = new Choice_Actions(window_, document_, this);
    Update_Undo_Texts();
    Show_Free_Area_Tip(window_,
                       tr("Right-click or Shift+F10 for more: Ctrl+O open, Ctrl+Shift+O open the last campaign, "
                          "Ctrl+S save, Ctrl+L the weather log, Ctrl+C copy the day."));

    connect(&document_, &Campaign_Document::Steps_Changed, this, &Campaign_Actions::Update_Undo_Texts);
    connect(&document_, &Campaign_Document::Log_Changed, this, [this] {
        if (log_window_) log_window_->Log_Changed();
    });
    connect(&document_, &Campaign_Document::Log_Replaced, this, [this] {
        if (log_window_) log_window_->Log_Replaced();
    });
    connect(&document_, &Campaign_Document::Rules_Changed, this, [this] {
        if (log_window_) log_window_->Calendar_Changed();
    });
    connect(&document_, &Campaign_Document::Write_Failed, this, [this](const QString& reason) {
        Refuse(QStringLiteral("Save Campaign"),
               QStringLiteral("The campaign could not be kept up to date: %1").arg(reason));
    });
    // Shown as well as told: someone who saw the failure sees its end.
    connect(&document_, &Campaign_Document::Write_Recovered, this, [this](const QString& path) {
        const QString told = QStringLiteral("The campaign is kept up to date again in %1.").arg(File_Name(path));
        Tell(told);
        dialogs_->Show_Notice(window_, QStringLiteral("Save Campaign"), told);
    });
    connect(&document_, &Campaign_Document::Changed_Elsewhere, this, &Campaign_Actions::Changed_Elsewhere);
    connect(&document_, &Campaign_Document::Saved, this, &Campaign_Actions::Saved);
}

Campaign_Actions::~Campaign_Actions()
{
    // The menu is the main window's child and the log a window of its own;
    // both go with the actions that made them.
    delete menu_;
    // Show_Log built this window with log_ and *dialogs_. Deleting it here, in the destructor's
    // body, takes it away while those members still exist.
    delete log_window_;
}

// Makes an action owned by this object and ties its trigger to a method. Adding it to the window
// is what makes the shortcuts work: Qt listens for an action's keys only through a widget that has
// the action, and the menu may not have been made yet.
QAction* Campaign_Actions::Add_Action(const QString& text, const QList<QKeySequence>& keys,
                                      void (Campaign_Actions::*run)())
{
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    window_.addAction(action);
    return action;
}

QMenu& Campaign_Actions::Make_Menu()
{
    if (menu_) return *menu_;
    menu_ = new QMenu(&window_);
    menu_->setObjectName(QStringLiteral("Campaign_Menu"));
    menu_->setAccessibleName(QStringLiteral("Skyloom"));
    menu_->addAction(copy_);
    menu_->addAction(log_action_);
    menu_->addSeparator();
    menu_->addAction(advance_week_);
    menu_->addAction(advance_days_);
    menu_->addSeparator();
    menu_->addAction(undo_);
    menu_->addAction(redo_);
    menu_->addSeparator();
    menu_->addAction(open_);
    // Read from its file only as it opens.
    recent_menu_ = menu_->addMenu(QStringLiteral("Open Recent"));
    recent_menu_->setObjectName(QStringLiteral("Recent_Menu"));
    recent_menu_->addAction(QStringLiteral("No Recent Campaigns"))->setEnabled(false);
    connect(recent_menu_, &QMenu::aboutToShow, this, &Campaign_Actions::Fill_Recent_Menu);
    menu_->addAction(save_);
    menu_->addAction(save_as_);
    menu_->addSeparator();
    QMenu* climates = menu_->addMenu(QStringLiteral("Climate"));
    climates->setObjectName(QStringLiteral("Climate_Menu"));
    for (QAction* action : climate_actions_) climates->addAction(action);
    calendar_->Add_To(*menu_);
    choices_->Add_To(*menu_);
    Read_Menu_As_Seen(*menu_);
    return *menu_;
}

void Campaign_Actions::Popup_Menu(QPoint global_position)
{
    QMenu& menu = Make_Menu();
    // A window system that makes the Menu key a context menu event as well
    // as a key would open it twice.
    if (menu.isVisible()) return;
    Update_Undo_Texts();
    menu.popup(global_position);
    // Starts the arrow keys at the first item. constFirst needs a list that is not empty, which
    // Make_Menu ensures by adding copy_.
    menu.setActiveAction(menu.actions().constFirst());
}

// The middle of the focused widget in screen coordinates, so the menu opens where the user is
// working: a widget 80 by 20 gives its own point (40, 10). Without a focused widget it is the
// middle of the window.
QPoint Campaign_Actions::Keyboard_Menu_Position() const
{
    const QWidget* focused = window_.focusWidget();
    if (!focused) return window_.mapToGlobal(window_.rect().center());
    return focused->mapToGlobal(QPoint(focused->width() / 2, focused->height() / 2));
}

void Campaign_Actions::Open_Menu_From_Keyboard()
{
    // In a box, Shift+F10 and the Menu key open the box's own menu.
    if (auto* box = qobject_cast<QLineEdit*>(window_.focusWidget())) {
        const QPoint middle(box->width() / 2, box->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, box->mapToGlobal(middle));
        // sendEvent delivers before it returns, so the event can live on the stack. A posted event
        // would have to be allocated, since Qt deletes it later.
        QApplication::sendEvent(box, &event);
        return;
    }
    Popup_Menu(Keyboard_Menu_Position());
}

void Campaign_Actions::Main_Window_Closing()
{
    if (menu_) menu_->close();
    if (log_window_) log_window_->close();
    Finish_Writing();
    // Closing asks nothing: days the file could not take are kept aside,
    // and the next opening of the file offers them.
    if (Campaign_Keeper* keeper = document_.Keeper_Made()) keeper->Recover_Unwritten();
}

void Campaign_Actions::Finish_Writing() { document_.Finish_Writing(); }

Log_Window* Campaign_Actions::Log_Window_Made() const { return log_window_; }

QMenu* Campaign_Actions::Menu() const { return menu_; }

void Campaign_Actions::Set_Dialogs(std::unique_ptr<Campaign_Dialogs> dialogs)
{
    delete log_window_;
    dialogs_ = std::make_unique<Folder_Dialogs>(std::move(dialogs), recent_, [this] { return Campaign_Path(); });
}


// The most recent first, with its key; a campaign whose file is gone is
// shown but cannot be chosen.
void Campaign_Actions::Fill_Recent_Menu()
{
    recent_menu_->clear();
    const QStringList& paths = recent_.Paths();
    if (paths.isEmpty()) recent_menu_->addAction(QStringLiteral("No Recent Campaigns"))->setEnabled(false);
    for (const QString& path : paths) {
        const bool there = QFileInfo(path).isFile();
        QAction* action = recent_menu_->addAction(
            there ? QDir::toNativeSeparators(path)
                  : tr("%1 (not found)").arg(QDir::toNativeSeparators(path)));
        action->setEnabled(there);
        if (&path == &paths.constFirst()) action->setShortcut(open_most_recent_->shortcuts().constFirst());
        connect(action, &QAction::triggered, this, [this, path] { Open_File(path); });
    }
}

void Campaign_Actions::Open_Most_Recent()
{
    const QStringList& paths = recent_.Paths();
    if (paths.isEmpty()) {
        Tell(QStringLiteral("No campaign was opened or saved yet."));
        return;
    }
    Open_File(paths.constFirst());
}

// A failure to write the list is not worth a box: the campaign itself is
// written, and the list is only a shortcut to it.
void Campaign_Actions::Remember(const QString& path) { (void)recent_.Add(path); }

QString Campaign_Actions::Campaign_Path() const { return document_.Path(); }

void Campaign_Actions::Tell(const QString& sentence) { window_.Tell(sentence); }

// The box is read by a screen reader as it opens: announced as well, the
// reason would be heard twice.
void Campaign_Actions::Refuse(const QString& title, const QString& reason)
{
    dialogs_->Show_Refusal(window_, title, reason);
}

Campaign_Keeper& Campaign_Actions::Keeper() { return document_.Keeper(); }

void Campaign_Actions::Changed_Elsewhere(const QString& path)
{
    Refuse(QStringLiteral("Save Campaign"),
           tr("%1 was changed by another program or by hand since Skyloom last wrote it. Skyloom left it as it "
              "is and no longer keeps it up to date: save the campaign to another file to keep it.")
               .arg(File_Name(path)));
    Ask_And_Save_As();
}

Campaign Campaign_Actions::Snapshot() const { return document_.Snapshot(); }

void Campaign_Actions::Update_Undo_Texts()
{
    const auto label = [](QStringView verb, std::string_view what) {
        return what.empty() ? verb.toString() : verb.toString() + u' ' + From_Model(what);
    };
    const History& history = document_.Steps();
    undo_->setText(label(u"Undo", history.Undo_Label()));
    undo_->setEnabled(history.Can_Undo());
    redo_->setText(label(u"Redo", history.Redo_Label()));
    redo_->setEnabled(history.Can_Redo());
}

void Campaign_Actions::Copy_Weather()
{
    const QString line = window_.Weather_Line();
    QGuiApplication::clipboard()->setText(line);
    Tell(QStringLiteral("Copied: ") + line);
}

void Campaign_Actions::Show_Log()
{
    if (!log_window_) log_window_ = new Log_Window(document_, window_, *dialogs_);
    log_window_->show();
    log_window_->raise();
    log_window_->activateWindow();
}

void Campaign_Actions::Advance_Week() { Advance(Week); }

void Campaign_Actions::Advance(int days)
{
    if (days < 1 || days > Max_Advance_Days) return;
    window_.Read_Entry_Texts();
    // The window writes its controls once, for the last day.
    document_.Advance(days);
    QString weather = window_.Spoken_Weather();
    // Under a calendar the day reached is dated, as Ctrl+W dates it.
    if (const std::optional<QString> date = window_.Date_Text()) weather = tr("%1. %2").arg(*date, weather);
    const QString advanced =
        (days == 1 ? QStringLiteral("Advanced 1 day. ") : QStringLiteral("Advanced %1 days. ").arg(days)) + weather;
    const QString conditions = window_.Spoken_Conditions();
    Tell(conditions.isEmpty() ? advanced : tr("%1 %2").arg(advanced, conditions));
}

void Campaign_Actions::Ask_And_Advance()
{
    // No value means no number was chosen, and nothing happens. The dialog gets the same limits
    // that Advance checks.
    if (const std::optional<int> days = dialogs_->Ask_Days(window_, 1, Max_Advance_Days)) Advance(*days);
}

void Campaign_Actions::Undo()
{
    Walk(&History::Undo_Label, &Campaign_Document::Undo, QStringLiteral("Nothing to undo."),
         QStringLiteral("Undid %1. "));
}

void Campaign_Actions::Redo()
{
    Walk(&History::Redo_Label, &Campaign_Document::Redo, QStringLiteral("Nothing to redo."),
         QStringLiteral("Redid %1. "));
}

// One step back or forward through the history, told with its label.
void Campaign_Actions::Walk(std::string_view (History::*label_of)() const, bool (Campaign_Document::*walk)(),
                            const QString& nothing, const QString& done)
{
    const QString label = From_Model((document_.Steps().*label_of)());
    if (!(document_.*walk)()) {
        Tell(nothing);
        return;
    }
    Tell(done.arg(label) + window_.Spoken_Weather());
}

void Campaign_Actions::Choose_Climate(const Climate& climate)
{
    const QString name = From_Model(climate.Name);
    document_.Choose_Climate(climate);
    Tell(QStringLiteral("Climate %1 chosen: all 66 values of Edit Values are set. "
                        "The totals follow at the next Apply or choice.")
             .arg(name));
}

bool Campaign_Actions::Open_File(const QString& path)
{
    // What is still waiting for the file kept now goes there first; the
    // file kept now, opened again, is taken as it is on disk.
    Campaign_Keeper* keeper = document_.Keeper_Made();
    if (keeper && keeper->Keeps(path)) {
        keeper->Drop_Waiting();
    } else {
        Finish_Writing();
    }
    Campaign_Lock_Taking lock = document_.Lock_For(path);
    // Kept by another program, or another window: a copy may be opened,
    // which writes nothing until it is saved to a file of its own.
    const bool copy = lock.holder.has_value();
    if (copy && !dialogs_->Ask(window_, QStringLiteral("Open Campaign"),
                               tr("%1 is kept up to date by %2. Open a copy of it, which is saved nowhere "
                                  "until you save it?")
                                   .arg(File_Name(path), Holder_Text(*lock.holder)),
                               tr("Open a Copy"))) {
        return false;
    }
    Campaign_Reading reading = Open_Campaign(path);
    if (!reading.campaign) {
        Refuse(QStringLiteral("Open Campaign"),
               QStringLiteral("%1 was not opened: %2").arg(File_Name(path), reading.error));
        return false;
    }
    Campaign campaign = std::move(*reading.campaign);
    // Days that could not be written to this file when Skyloom last closed.
    const QString recovery = Recovery_Path(path);
    bool recovered = false;
    if (!copy && QFileInfo::exists(recovery)) {
        Campaign_Reading kept = Open_Campaign(recovery);
        if (kept.campaign && !Same_Campaign(*kept.campaign, campaign)) {
            recovered = dialogs_->Ask(
                window_, QStringLiteral("Open Campaign"),
                tr("%1 could not be written when Skyloom last closed, and the campaign was kept aside as it "
                   "was then: day %2, where the file has day %3. Open the campaign as it was kept aside?")
                    .arg(File_Name(path))
                    .arg(kept.campaign->State.Day_Count)
                    .arg(campaign.State.Day_Count),
                tr("Open the Kept Days"));
            if (recovered) campaign = std::move(*kept.campaign);
        }
        // Declined, or the same as the file: not asked again.
        if (kept.campaign && !recovered) QFile::remove(recovery);
    }
    // The campaign it replaces goes aside too if its own file could not be
    // written, and whatever is still waiting for that file is written first.
    if (Campaign_Keeper* previous = document_.Keeper_Made()) previous->Recover_Unwritten();
    document_.Replace(std::move(campaign));
    Remember(path);
    if (copy) {
        Keeper().Stop();
        Tell(QStringLiteral("Opened a copy of %1. ").arg(File_Name(path)) + window_.Spoken_Weather());
        return true;
    }
    Keeper().Keep(path, std::move(lock.lock));
    if (recovered) {
        // Written at once: only then does the copy aside go.
        if (const std::optional<QString> failure = Keeper().Save_Now(path, nullptr)) {
            Refuse(QStringLiteral("Save Campaign"),
                   QStringLiteral("The campaign could not be kept up to date: %1").arg(*failure));
        } else {
            QFile::remove(recovery);
        }
    }
    Tell(QStringLiteral("Opened %1. ").arg(File_Name(path)) + window_.Spoken_Weather());
    return true;
}

bool Campaign_Actions::Lock_For_Save(const QString& path, std::unique_ptr<QLockFile>& lock)
{
    Campaign_Lock_Taking taking = document_.Lock_For(path);
    if (taking.holder) {
        Refuse(QStringLiteral("Save Campaign"),
               tr("The campaign was not saved to %1: it is kept up to date by %2.")
                   .arg(File_Name(path), Holder_Text(*taking.holder)));
        return false;
    }
    lock = std::move(taking.lock);
    return true;
}

bool Campaign_Actions::Save_File(const QString& path)
{
    std::unique_ptr<QLockFile> lock;
    if (!Lock_For_Save(path, lock)) return false;
    const std::optional<QString> failure = Keeper().Save_Now(path, std::move(lock));
    Saved(path, failure);
    return !failure;
}

void Campaign_Actions::Start_Saving(const QString& path)
{
    std::unique_ptr<QLockFile> lock;
    if (!Lock_For_Save(path, lock)) return;
    Dialog_Return::Result_To_Come(window_);
    Keeper().Save_Later(path, std::move(lock));
}

void Campaign_Actions::Saved(const QString& path, const std::optional<QString>& failure)
{
    if (failure) {
        Refuse(QStringLiteral("Save Campaign"),
               QStringLiteral("The campaign was not saved to %1: %2").arg(File_Name(path), *failure));
        return;
    }
    Remember(path);
    Tell(QStringLiteral("Saved the campaign to %1.").arg(File_Name(path)));
}

void Campaign_Actions::Ask_And_Open()
{
    const QString path = dialogs_->Open_Path(window_, QString());
    if (!path.isEmpty()) Open_File(path);
}

void Campaign_Actions::Save()
{
    const QString path = Campaign_Path();
    if (path.isEmpty()) {
        Ask_And_Save_As();
        return;
    }
    Start_Saving(path);
}

void Campaign_Actions::Ask_And_Save_As()
{
    const QString current = Campaign_Path();
    const QString path = dialogs_->Save_Path(window_, Campaign_Dialogs::File_Kind::Campaign,
                                             current.isEmpty() ? QStringLiteral("campaign.skyloom") : current);
    if (!path.isEmpty()) Start_Saving(path);
}

} // namespace skyloom
