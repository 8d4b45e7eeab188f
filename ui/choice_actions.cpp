// The weather choices' menu items and keys.
#include "ui/choice_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <memory>
#include <vector>

#include "campaign/campaign_document.h"
#include "model/campaign_weather.h"
#include "ui/accessibility/accessibility.h"
#include "ui/forecast_dialog.h"
#include "ui/main_window.h"
#include "ui/weather_meaning.h"

namespace skyloom {
namespace {

// The order matters: Next_Unit uses the document's unit, cast to a number, as an index into this
// array, and Unit_Action indexes units_ the same way. Each entry must therefore stand at the
// position equal to its enumerator's value.
constexpr std::array<Temperature_Unit, 3> Units = {Temperature_Unit::None, Temperature_Unit::Celsius,
                                                   Temperature_Unit::Fahrenheit};

// None yields an empty string, which no message shows, as Set_Unit returns before it asks for a
// name.
QString Unit_Name(Temperature_Unit unit)
{
    switch (unit) {
    case Temperature_Unit::None: break;
    case Temperature_Unit::Celsius: return Choice_Actions::tr("degrees Celsius");
    case Temperature_Unit::Fahrenheit: return Choice_Actions::tr("degrees Fahrenheit");
    }
    return {};
}

} // namespace

// The window and document are held by reference, so both must outlive this object. The actions
// belong to this object, the three unit actions by way of their group.
Choice_Actions::Choice_Actions(Form1& window, Campaign_Document& document, QObject* parent)
    : QObject(parent), window_(window), document_(document)
{
    steady_ = new QAction(tr("Steady Climate"), this);
    steady_->setObjectName(QStringLiteral("Steady_Action"));
    steady_->setCheckable(true);
    steady_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    conditions_ = new QAction(tr("Name Conditions"), this);
    conditions_->setObjectName(QStringLiteral("Conditions_Action"));
    conditions_->setCheckable(true);
    conditions_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    unit_group_ = new QActionGroup(this);
    // Checking one unit unchecks the one before, so the code that shows a choice only ever checks
    // the new unit.
    unit_group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    const std::array<QString, 3> unit_texts = {tr("No Units"), tr("Celsius (°C)"), tr("Fahrenheit (°F)")};
    const std::array<QString, 3> unit_names = {QStringLiteral("No_Units_Action"), QStringLiteral("Celsius_Action"),
                                               QStringLiteral("Fahrenheit_Action")};
    for (std::size_t i = 0; i < Units.size(); ++i) {
        // An action created with a group as its parent joins that group by itself.
        units_[i] = new QAction(unit_texts[i], unit_group_);
        units_[i]->setObjectName(unit_names[i]);
        units_[i]->setCheckable(true);
        // Captured by value, so each action keeps its own unit after the loop has moved on.
        const Temperature_Unit unit = Units[i];
        connect(units_[i], &QAction::triggered, this, [this, unit] { Set_Unit(unit); });
    }
    next_unit_ = new QAction(tr("Next Unit"), this);
    next_unit_->setObjectName(QStringLiteral("Next_Unit_Action"));
    next_unit_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    totals_ = new QAction(tr("Copy With Totals"), this);
    totals_->setObjectName(QStringLiteral("Totals_Action"));
    totals_->setCheckable(true);
    totals_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    forecast_ = new QAction(tr("Forecast…"), this);
    forecast_->setObjectName(QStringLiteral("Forecast_Action"));
    forecast_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    // A key works only while its action belongs to a widget, so these are added to the window and
    // answer without the menu being open. The three unit actions have no key and are left out.
    for (QAction* action : {steady_, conditions_, next_unit_, totals_, forecast_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(action);
    }
    // A checkable item flips its check before these run, from the menu and
    // from its key alike.
    connect(steady_, &QAction::triggered, this, &Choice_Actions::Set_Steady);
    connect(conditions_, &QAction::triggered, this, &Choice_Actions::Set_Name_Conditions);
    connect(next_unit_, &QAction::triggered, this, &Choice_Actions::Next_Unit);
    connect(totals_, &QAction::triggered, this, &Choice_Actions::Set_Copy_Totals);
    connect(forecast_, &QAction::triggered, this, &Choice_Actions::Show_Forecast);
    // An opened campaign, or undo of nothing here, brings its own choices.
    connect(&document_, &Campaign_Document::Rules_Changed, this, &Choice_Actions::Show_Choices);
    connect(&document_, &Campaign_Document::Display_Changed, this, &Choice_Actions::Show_Choices);
    // No signal has come yet, so the first checks are read from the document here.
    Show_Choices();
}

// The menu shows the actions without owning them; the Units submenu does belong to the menu. A
// check or key is the same wherever an action appears.
void Choice_Actions::Add_To(QMenu& menu)
{
    menu.addSeparator();
    menu.addAction(steady_);
    menu.addAction(conditions_);
    QMenu* units = menu.addMenu(tr("Units"));
    units->setObjectName(QStringLiteral("Units_Menu"));
    for (QAction* action : units_) units->addAction(action);
    units->addSeparator();
    units->addAction(next_unit_);
    menu.addAction(totals_);
    menu.addAction(forecast_);
}

// Copies the document's choices to the checks and writes nothing back: setChecked emits toggled
// but not triggered, and the setters are connected to triggered alone.
void Choice_Actions::Show_Choices()
{
    steady_->setChecked(document_.Rules().Drift == Drift_Mode::Steady);
    const Display_Choices& display = document_.Display();
    conditions_->setChecked(display.Name_Conditions);
    Unit_Action(display.Unit).setChecked(true);
    totals_->setChecked(display.Copy_Totals);
}

void Choice_Actions::Set_Steady(bool steady)
{
    document_.Set_Drift(steady ? Drift_Mode::Steady : Drift_Mode::Free);
    // A click has already flipped the check, but a direct call to this method has not, so it is
    // set here for both.
    steady_->setChecked(steady);
    window_.Tell(steady ? tr("Steady climate on: from the next day on, the current values are drawn back toward "
                             "the climate's normal for the season, and the weather changes every day or two.")
                        : tr("Steady climate off: from the next day on, the current values drift freely by "
                             "the dice again."));
}

void Choice_Actions::Set_Name_Conditions(bool named)
{
    // Set_Display takes the whole set of choices, so a copy is changed in one field and the unit
    // and totals choices go back as they were.
    Display_Choices display = document_.Display();
    display.Name_Conditions = named;
    document_.Set_Display(display);
    conditions_->setChecked(named);
    if (!named) {
        window_.Tell(tr("Name Conditions off: the weather is given in its words alone."));
        return;
    }
    // The names come from the document's present state, so the message tells at once what the
    // choice adds for today; an empty result gets its own sentence.
    const QString names = Condition_Names(Conditions_On(document_.State()));
    window_.Tell(names.isEmpty()
                     ? tr("Name Conditions on: storms, fog and the rest are named with the weather. Today "
                          "has no named condition.")
                     : tr("Name Conditions on: storms, fog and the rest are named with the weather. Today: %1.")
                           .arg(names));
}

// Runs for a unit picked in the menu and for Next_Unit alike, so both store, check and tell the
// choice in the same way.
void Choice_Actions::Set_Unit(Temperature_Unit unit)
{
    Display_Choices display = document_.Display();
    display.Unit = unit;
    document_.Set_Display(display);
    Unit_Action(unit).setChecked(true);
    if (unit == Temperature_Unit::None) {
        window_.Tell(tr("No units: the temperature is given in words alone."));
        return;
    }
    // The entry is made only to give Degrees_Text today's values. When that returns no text, the
    // message names the unit and leaves out today's temperature.
    const Log_Entry today = Entry_Of(document_.State(), Log_Cause::Next_Day);
    const std::optional<QString> degrees = Degrees_Text(today, unit);
    window_.Tell(degrees ? tr("Temperatures in %1. Today %2.").arg(Unit_Name(unit), *degrees)
                         : tr("Temperatures in %1.").arg(Unit_Name(unit)));
}

void Choice_Actions::Next_Unit()
{
    const std::size_t now = static_cast<std::size_t>(document_.Display().Unit);
    // The remainder wraps the end round to the start: from Fahrenheit, at index 2, (2 + 1) % 3 is
    // 0, which is None.
    Set_Unit(Units[(now + 1) % Units.size()]);
}

void Choice_Actions::Set_Copy_Totals(bool totals)
{
    Display_Choices display = document_.Display();
    display.Copy_Totals = totals;
    document_.Set_Display(display);
    totals_->setChecked(totals);
    window_.Tell(totals ? tr("Copy With Totals on: the copied line gives each total after its word.")
                        : tr("Copy With Totals off: the copied line gives the words alone."));
}

// Not a mere query: it has the window read its entry boxes first, and the state and rules must be
// fetched after that. Each line follows the display choices in force at the call.
QStringList Choice_Actions::Forecast_Lines()
{
    // What the boxes hold now is what Next Day would read.
    window_.Read_Entry_Texts();
    QStringList lines;
    for (const Log_Entry& day : Forecast(document_.State(), document_.Rules())) {
        lines << Forecast_Line(day, document_.Date_Of(day.Day), document_.Display());
    }
    return lines;
}

void Choice_Actions::Show_Forecast()
{
    // The lines are gathered once, before the dialog exists, and handed to it finished.
    const QStringList lines = Forecast_Lines();
    // Declared before the dialog, so it is destroyed after the dialog is gone.
    const Dialog_Return back(window_);
    // Built unheard: a screen reader reads it as it is once shown.
    std::unique_ptr<Forecast_Dialog> dialog;
    {
        // The quiet ends with this block, before exec shows the dialog; the pointer is declared
        // outside so that the dialog outlives it.
        const Accessibility_Quiet quiet;
        dialog = std::make_unique<Forecast_Dialog>(window_, lines);
    }
    // Blocks until the dialog is closed, so the dialog can be owned by this function.
    dialog->exec();
}

} // namespace skyloom
