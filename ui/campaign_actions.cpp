// The context menu, its shortcuts and what each of its items runs.
#include "ui/campaign_actions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

#include "campaign/campaign_file.h"
#include "model/entries.h"
#include "model/numbers.h"
#include "ui/accessibility/accessibility.h"
#include "ui/campaign_keeper.h"
#include "ui/edit_window.h"
#include "ui/log_window.h"
#include "ui/main_window.h"

namespace skyloom {
namespace {

constexpr int Week = 7;

QString From_Model(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString File_Name(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

Campaign_Actions::Campaign_Actions(Form1& window) : window_(window), dialogs_(Make_Toolkit_Dialogs())
{
    Record_Day(log_, State(), Log_Cause::Start);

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
    Update_Undo_Texts();
}

Campaign_Actions::~Campaign_Actions()
{
    // The menu and the log window are the main window's children; the
    // keeper writes what is still waiting.
    delete menu_;
    delete log_window_;
}

Model_State& Campaign_Actions::State() const { return window_.state_; }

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
    menu_->addAction(save_);
    menu_->addAction(save_as_);
    menu_->addSeparator();
    QMenu* climates = menu_->addMenu(QStringLiteral("Climate"));
    climates->setObjectName(QStringLiteral("Climate_Menu"));
    for (QAction* action : climate_actions_) climates->addAction(action);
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
    menu.setActiveAction(menu.actions().constFirst());
}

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
}

void Campaign_Actions::Finish_Writing()
{
    if (keeper_) keeper_->Finish();
}

Log_Window* Campaign_Actions::Log_Window_Made() const { return log_window_; }

QMenu* Campaign_Actions::Menu() const { return menu_; }

void Campaign_Actions::Set_Dialogs(std::unique_ptr<Campaign_Dialogs> dialogs)
{
    delete log_window_;
    dialogs_ = std::move(dialogs);
}

QString Campaign_Actions::Campaign_Path() const { return keeper_ ? keeper_->Path() : QString(); }

void Campaign_Actions::Tell(const QString& sentence) { window_.announcer_->Announce(sentence); }

// The box is read by a screen reader as it opens: announced as well, the
// reason would be heard twice.
void Campaign_Actions::Refuse(const QString& title, const QString& reason)
{
    dialogs_->Show_Refusal(window_, title, reason);
}

Campaign_Keeper& Campaign_Actions::Keeper()
{
    if (!keeper_) {
        keeper_ = std::make_unique<Campaign_Keeper>([this] { return Snapshot(); });
        connect(keeper_.get(), &Campaign_Keeper::Write_Failed, this, [this](const QString& reason) {
            Refuse(QStringLiteral("Save Campaign"),
                   QStringLiteral("The campaign could not be kept up to date: %1").arg(reason));
        });
        connect(keeper_.get(), &Campaign_Keeper::Write_Recovered, this, [this] {
            Tell(QStringLiteral("The campaign is kept up to date again in %1.").arg(File_Name(keeper_->Path())));
        });
    }
    return *keeper_;
}

Campaign Campaign_Actions::Snapshot() const
{
    // The boxes as typed are part of the campaign, as the next operation
    // would read them.
    window_.Read_Entry_Texts();
    Campaign campaign{State(), log_, climate_, std::nullopt};
    if (const Form2* edit = window_.Edit_Window()) campaign.Edit_Texts = edit->Texts();
    return campaign;
}

void Campaign_Actions::After_Step(bool kept)
{
    if (kept) Update_Undo_Texts();
    if (log_window_) log_window_->Log_Changed();
    if (keeper_) keeper_->Changed();
}

void Campaign_Actions::Update_Undo_Texts()
{
    const auto label = [](QStringView verb, std::string_view what) {
        return what.empty() ? verb.toString() : verb.toString() + u' ' + From_Model(what);
    };
    undo_->setText(label(u"Undo", history_.Undo_Label()));
    undo_->setEnabled(history_.Can_Undo());
    redo_->setText(label(u"Redo", history_.Redo_Label()));
    redo_->setEnabled(history_.Can_Redo());
}

Table_Texts Campaign_Actions::Commit_Edit_Values(const Table_Texts& texts)
{
    Table_Texts normalised;
    Run("Edit Values", Log_Cause::Tables, [&] { normalised = Commit_Tables(State(), texts); });
    return normalised;
}

void Campaign_Actions::Copy_Weather()
{
    const QString line = window_.Weather_Line();
    QGuiApplication::clipboard()->setText(line);
    Tell(QStringLiteral("Copied: ") + line);
}

void Campaign_Actions::Show_Log()
{
    if (!log_window_) log_window_ = new Log_Window(log_, window_, *dialogs_);
    log_window_->show();
    log_window_->raise();
    log_window_->activateWindow();
}

void Campaign_Actions::Advance_Week() { Advance(Week); }

void Campaign_Actions::Advance(int days)
{
    if (days < 1 || days > Max_Advance_Days) return;
    window_.Read_Entry_Texts();
    const QString label = days == 1 ? QStringLiteral("Advance 1 Day") : QStringLiteral("Advance %1 Days").arg(days);
    const bool kept = Run_Step(history_, State(), log_, label.toStdString(),
                               [days](Model_State& state, Weather_Log& log) { Advance_Days(state, log, days); });
    // The controls are written once, for the last day.
    window_.Write(window_.day_val_, Format_Number(State().Day_Count));
    window_.Write_Current_Values();
    window_.Write_Change_Ins();
    window_.Write_Totals();
    window_.Write_Words();
    After_Step(kept);
    Tell((days == 1 ? QStringLiteral("Advanced 1 day. ") : QStringLiteral("Advanced %1 days. ").arg(days)) +
         window_.Spoken_Weather());
}

void Campaign_Actions::Ask_And_Advance()
{
    if (const std::optional<int> days = dialogs_->Ask_Days(window_, 1, Max_Advance_Days)) Advance(*days);
}

void Campaign_Actions::After_Restore(const Table_Texts& tables_before)
{
    window_.Show_State();
    const Table_Texts tables_now = Table_Cell_Texts(State());
    if (tables_now != tables_before) {
        if (Form2* edit = window_.Edit_Window()) edit->Show_Texts(tables_now);
        // The climate chosen last is the one whose tables these are, if any.
        climate_.reset();
        if (const Climate* climate = Climate_Of(State())) climate_ = std::string(climate->Id);
    }
    After_Step(true);
}

void Campaign_Actions::Undo()
{
    Walk(&History::Undo_Label, &History::Undo, QStringLiteral("Nothing to undo."), QStringLiteral("Undid %1. "));
}

void Campaign_Actions::Redo()
{
    Walk(&History::Redo_Label, &History::Redo, QStringLiteral("Nothing to redo."), QStringLiteral("Redid %1. "));
}

// One step back or forward through the history, told with its label.
void Campaign_Actions::Walk(std::string_view (History::*label_of)() const,
                            bool (History::*walk)(Model_State&, Weather_Log&), const QString& nothing,
                            const QString& done)
{
    const QString label = From_Model((history_.*label_of)());
    const Table_Texts tables_before = Table_Cell_Texts(State());
    if (!(history_.*walk)(State(), log_)) {
        Tell(nothing);
        return;
    }
    After_Restore(tables_before);
    Tell(done.arg(label) + window_.Spoken_Weather());
}

void Campaign_Actions::Choose_Climate(const Climate& climate)
{
    const QString name = From_Model(climate.Name);
    Table_Texts texts;
    Run(("Climate " + name).toStdString(), Log_Cause::Tables, [&] { texts = Commit_Climate(State(), climate); });
    climate_ = std::string(climate.Id);
    if (Form2* edit = window_.Edit_Window()) edit->Show_Texts(texts);
    if (keeper_) keeper_->Changed();
    Tell(QStringLiteral("Climate %1 chosen: all 66 values of Edit Values are set. "
                        "The totals follow at the next Apply or choice.")
             .arg(name));
}

bool Campaign_Actions::Open_File(const QString& path)
{
    Campaign_Reading reading = Open_Campaign(path);
    if (!reading.campaign) {
        Refuse(QStringLiteral("Open Campaign"),
               QStringLiteral("%1 was not opened: %2").arg(File_Name(path), reading.error));
        return false;
    }
    Campaign& campaign = *reading.campaign;
    State() = std::move(campaign.State);
    log_ = std::move(campaign.Log);
    climate_ = std::move(campaign.Climate);
    history_.Clear();
    window_.Show_State();
    if (Form2* edit = window_.Edit_Window()) {
        edit->Show_Texts(campaign.Edit_Texts ? *campaign.Edit_Texts : Table_Cell_Texts(State()));
    }
    Update_Undo_Texts();
    if (log_window_) log_window_->Log_Replaced();
    Keeper().Keep(path);
    Tell(QStringLiteral("Opened %1. ").arg(File_Name(path)) + window_.Spoken_Weather());
    return true;
}

bool Campaign_Actions::Save_File(const QString& path)
{
    if (keeper_) keeper_->Finish();
    if (const std::optional<QString> failure = Save_Campaign(Snapshot(), path)) {
        Refuse(QStringLiteral("Save Campaign"),
               QStringLiteral("The campaign was not saved to %1: %2").arg(File_Name(path), *failure));
        return false;
    }
    Keeper().Keep(path);
    Tell(QStringLiteral("Saved the campaign to %1.").arg(File_Name(path)));
    return true;
}

void Campaign_Actions::Ask_And_Open()
{
    const QString path = dialogs_->Open_Path(window_);
    if (!path.isEmpty()) Open_File(path);
}

void Campaign_Actions::Save()
{
    const QString path = Campaign_Path();
    if (path.isEmpty()) {
        Ask_And_Save_As();
        return;
    }
    Save_File(path);
}

void Campaign_Actions::Ask_And_Save_As()
{
    const QString current = Campaign_Path();
    const QString path = dialogs_->Save_Path(window_, Campaign_Dialogs::File_Kind::Campaign,
                                             current.isEmpty() ? QStringLiteral("campaign.skyloom") : current);
    if (!path.isEmpty()) Save_File(path);
}

} // namespace skyloom
