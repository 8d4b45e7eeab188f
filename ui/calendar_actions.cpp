// The calendar's menu items and keys.
#include "ui/calendar_actions.h"

#include <QAction>
#include <QMenu>

#include "campaign/campaign_document.h"
#include "model/tables.h"
#include "ui/calendar_dialog.h"
#include "ui/main_window.h"

namespace skyloom {
namespace {

// The length is passed along because a string_view need not end in a null byte. The bytes are read
// as UTF-8 and copied, so the result outlives the text it came from.
QString From_Model(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The default asker. The outer optional is empty only when the dialog was not accepted.
std::optional<std::optional<Campaign_Calendar>> Ask_In_Dialog(QWidget& parent,
                                                              const std::optional<Campaign_Calendar>& current)
{
    Calendar_Dialog dialog(parent, current);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Chosen() is wrapped whole: "No calendar" comes back as a filled outer optional around an
    // empty inner one, which the caller can tell from a cancel.
    return dialog.Chosen();
}

} // namespace

Calendar_Actions::Calendar_Actions(Form1& window, Campaign_Document& document, QObject* parent)
    : QObject(parent), window_(window), document_(document), asker_(Ask_In_Dialog)
{
    calendar_ = new QAction(tr("Calendar…"), this);
    calendar_->setObjectName(QStringLiteral("Calendar_Action"));
    calendar_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    follow_ = new QAction(tr("Season Follows Calendar"), this);
    follow_->setObjectName(QStringLiteral("Follow_Action"));
    follow_->setCheckable(true);
    follow_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    for (QAction* action : {calendar_, follow_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // A window shortcut works only for an action that belongs to a widget of that window, so
        // the keys work without the menu being open.
        window_.addAction(action);
    }
    connect(calendar_, &QAction::triggered, this, &Calendar_Actions::Ask_And_Set_Calendar);
    // The key runs a disabled action not at all; one that is enabled flips
    // its check before this runs.
    connect(follow_, &QAction::triggered, this, &Calendar_Actions::Set_Following);
    connect(&document_, &Campaign_Document::Rules_Changed, this, &Calendar_Actions::Show_Rules);
    // Sets the enabled and checked state once by hand, since Rules_Changed tells only later
    // changes.
    Show_Rules(false);
}

// The menu shows the same two actions the window holds, so their state needs no copying; they stay
// owned by this object.
void Calendar_Actions::Add_To(QMenu& menu)
{
    menu.addSeparator();
    menu.addAction(calendar_);
    menu.addAction(follow_);
}

void Calendar_Actions::Show_Rules(bool by_hand)
{
    const Weather_Rules& rules = document_.Rules();
    follow_->setEnabled(rules.Calendar.has_value());
    // setChecked emits toggled but not triggered, so showing the rules does not run Set_Following
    // again.
    follow_->setChecked(rules.Season_Follows);
    // Said after the weather the choice of season tells.
    if (by_hand) {
        QMetaObject::invokeMethod(
            this, [this] { window_.Tell(tr("You chose a season by hand, so Season Follows Calendar is now off.")); },
            Qt::QueuedConnection);
    }
}

void Calendar_Actions::Ask_And_Set_Calendar()
{
    const std::optional<std::optional<Campaign_Calendar>> answer = asker_(window_, document_.Rules().Calendar);
    if (!answer) return;
    window_.Read_Entry_Texts();
    // The inner value may be empty, which removes the calendar. Today's date is asked for only
    // afterwards, so that it is told by the new calendar.
    document_.Set_Calendar(*answer);
    const std::optional<std::string> today = document_.Date_Of(document_.State().Day_Count);
    if (!*answer || !today) {
        window_.Tell(tr("The campaign has no calendar; its days are only counted."));
        return;
    }
    window_.Tell(tr("The calendar is %1. Today is %2.")
                     .arg(From_Model((*answer)->Calendar.Name), From_Model(*today)));
}

void Calendar_Actions::Set_Following(bool follows)
{
    window_.Read_Entry_Texts();
    const bool now = document_.Set_Season_Follows(follows);
    // The click has already flipped the check. When the document refuses, follows is true but now
    // is false, and this line takes the check off again.
    follow_->setChecked(now);
    if (follows && !now) {
        window_.Tell(tr("The season can follow a calendar only once the campaign has one: choose Calendar… first."));
        return;
    }
    if (!now) {
        window_.Tell(tr("Season Follows Calendar is off: the season step moves only when you choose it."));
        return;
    }
    // Read after the rule is set, so the message names the step the document holds now.
    const int row = document_.State().Season_Row;
    window_.Tell(tr("Season Follows Calendar is on: the season step is now %1 and moves with the calendar.")
                     .arg(From_Model(Season_Names[static_cast<std::size_t>(row)].Name)));
}

} // namespace skyloom
