// The Calendar dialog.
#include "ui/calendar_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/accessibility/accessibility.h"

namespace skyloom {
namespace {

// Model names are UTF-8 and carry their own length, which is passed because no null byte is
// promised at the end.
QString From_Model(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The choice's entries: none, each ready-made calendar, then the user's own.
constexpr int No_Calendar = 0;
// The last entry of the choice. With three ready-made calendars, 0 is none, 1 to 3 are those
// calendars and 4 is the user's own, so entry i stands for Calendars()[i - 1].
int Own_Calendar() { return static_cast<int>(Calendars().size()) + 1; }

// Takes a month counted from 0, which must be in the calendar, and shows it counted from 1: month
// 0 without a name reads "month 1".
QString Month_Label(const Calendar& calendar, int month)
{
    const std::string& name = calendar.Months[static_cast<std::size_t>(month)].Name;
    return name.empty() ? Calendar_Dialog::tr("month %1").arg(month + 1)
                        : Calendar_Dialog::tr("month %1 (%2)").arg(month + 1).arg(From_Model(name));
}

} // namespace

QString Calendar_Problem_Text(const Calendar& calendar, const Calendar_Problem& problem)
{
    const int month = problem.Month;
    // A fault of the calendar as a whole may carry a month outside the list, such as -1. The label
    // then stays empty rather than reading past the months.
    const QString which = month >= 0 && month < static_cast<int>(calendar.Months.size())
                              ? Month_Label(calendar, month)
                              : QString();
    switch (problem.Fault) {
    case Calendar_Fault::None: return {};
    case Calendar_Fault::Unnamed_Calendar: return Calendar_Dialog::tr("The calendar needs a name.");
    case Calendar_Fault::Name_Too_Long:
        // The same fault serves the calendar's name and a month's name; a negative month means the
        // calendar's.
        if (month < 0) {
            return Calendar_Dialog::tr("The calendar's name is longer than %1 bytes.").arg(Max_Name_Bytes);
        }
        return Calendar_Dialog::tr("The name of %1 is longer than %2 bytes.").arg(which).arg(Max_Name_Bytes);
    case Calendar_Fault::Control_Character:
        if (month < 0) return Calendar_Dialog::tr("The calendar's name holds a tab or a line break.");
        return Calendar_Dialog::tr("The name of %1 holds a tab or a line break.").arg(which);
    case Calendar_Fault::No_Months: return Calendar_Dialog::tr("The calendar needs at least one month.");
    case Calendar_Fault::Too_Many_Months:
        return Calendar_Dialog::tr("A calendar has at most %1 months.").arg(Max_Months);
    case Calendar_Fault::Unnamed_Month: return Calendar_Dialog::tr("Month %1 needs a name.").arg(month + 1);
    case Calendar_Fault::Month_Too_Short:
    case Calendar_Fault::Month_Too_Long:
        // The month's length is read without a range check here, so these two faults must come
        // with a month that is in the calendar.
        return Calendar_Dialog::tr("%1 has %2 days; a month has 1 to %3.")
            .arg(which)
            .arg(calendar.Months[static_cast<std::size_t>(month)].Days)
            .arg(Max_Month_Days);
    case Calendar_Fault::Year_Too_Short:
    case Calendar_Fault::Year_Too_Long:
        return Calendar_Dialog::tr("The year has %1 days; a year has %2 to %3, at least one for each season step.")
            .arg(Year_Length(calendar))
            .arg(Min_Year_Days)
            .arg(Max_Year_Days);
    }
    return {};
}

// Builds the parts, connects them, and only then fills them from the current calendar. The order
// of the filling matters: the choice first, since Set_Editable reads it, then the months, then Day
// 0.
Calendar_Dialog::Calendar_Dialog(QWidget& parent, const std::optional<Campaign_Calendar>& current)
    : QDialog(&parent)
{
    setObjectName(QStringLiteral("Calendar_Dialog"));
    setWindowTitle(tr("Calendar"));
    announcer_ = new Announcer(*this);

    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("Calendar_Choice"));
    choice_->addItem(tr("No calendar"));
    for (const Calendar& calendar : Calendars()) choice_->addItem(From_Model(calendar.Name));
    choice_->addItem(tr("Your own"));

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Calendar_Name"));

    months_ = new QTableWidget(0, 2, this);
    months_->setObjectName(QStringLiteral("Calendar_Months"));
    months_->setHorizontalHeaderLabels({tr("Month"), tr("Days")});
    months_->setAccessibleName(tr("Months"));
    months_->verticalHeader()->hide();
    months_->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table instead of going from cell to cell, so the keyboard can reach the
    // buttons after it.
    months_->setTabKeyNavigation(false);
    add_ = new QPushButton(tr("&Add Month"), this);
    remove_ = new QPushButton(tr("&Remove Month"), this);
    // Buttons in a dialog take Enter by default; without this, Enter on one of these would add or
    // remove a month instead of going to OK.
    for (QPushButton* button : {add_, remove_}) button->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, &Calendar_Dialog::Add_Month);
    connect(remove_, &QPushButton::clicked, this, &Calendar_Dialog::Remove_Month);

    year_ = new QSpinBox(this);
    year_->setRange(-Max_Year, Max_Year);
    year_->setValue(1);
    start_month_ = new QComboBox(this);
    start_day_ = new QSpinBox(this);
    // The range fits the longest month allowed, not the month chosen; accept() checks the day
    // against the actual month.
    start_day_->setRange(1, Max_Month_Days);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("Calendar_Problem"));
    problem_->setWordWrap(true);
    problem_->hide();

    auto* form = new QFormLayout;
    form->addRow(tr("&Calendar:"), choice_);
    form->addRow(tr("&Name:"), name_);
    auto* month_buttons = new QHBoxLayout;
    month_buttons->addWidget(add_);
    month_buttons->addWidget(remove_);
    month_buttons->addStretch();
    auto* start = new QHBoxLayout;
    start->addWidget(start_day_);
    start->addWidget(start_month_, 1);
    start->addWidget(year_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &Calendar_Dialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &Calendar_Dialog::reject);
    auto* day_zero = new QLabel(tr("Day &0 falls on (day, month, year):"), this);
    day_zero->setBuddy(start_day_);
    // The label's buddy is only the day box, so each of the three parts of the date gets a name of
    // its own.
    start_day_->setAccessibleName(tr("Day 0: day of the month"));
    start_month_->setAccessibleName(tr("Day 0: month"));
    year_->setAccessibleName(tr("Day 0: year"));
    auto* months_label = new QLabel(tr("&Months:"), this);
    months_label->setBuddy(months_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(months_label);
    layout->addWidget(months_);
    layout->addLayout(month_buttons);
    layout->addWidget(day_zero);
    layout->addLayout(start);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Connected before Tell_Choice, and slots run in the order of connection: the months are
    // already refilled when the new choice is announced.
    connect(choice_, &QComboBox::currentIndexChanged, this, &Calendar_Dialog::Choice_Changed);
    for (QComboBox* box : {choice_, start_month_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { Tell_Choice(*box); });
    }
    // A month renamed in the table is renamed in the list of start months too.
    connect(months_, &QTableWidget::itemChanged, this, [this] { Refresh_Start_Months(); });

    int index = No_Calendar;
    if (current) {
        // A calendar equal to none of the ready-made ones counts as the user's own.
        index = Own_Calendar();
        for (std::size_t i = 0; i < Calendars().size(); ++i) {
            if (Calendars()[i] == current->Calendar) index = static_cast<int>(i) + 1;
        }
    }
    {
        // Keeps Choice_Changed from filling the table from the ready-made calendars; the
        // campaign's own months are filled in below.
        const QSignalBlocker quiet(choice_);
        choice_->setCurrentIndex(index);
    }
    if (current) {
        Fill(current->Calendar);
        Set_Editable(index == Own_Calendar());
        year_->setValue(current->Day_Zero.Year);
        // The start months exist only after Fill, so this must follow it. The model counts months
        // from 1 and the box from 0: month 3 is entry 2.
        start_month_->setCurrentIndex(current->Day_Zero.Month - 1);
        start_day_->setValue(current->Day_Zero.Day);
    } else {
        Fill(Calendar{});
        Set_Editable(false);
    }
    // The choice was set with its signals blocked, so Tell_Choice has not yet described it.
    for (QComboBox* box : {choice_, start_month_}) box->setAccessibleDescription(box->currentText());
    choice_->setFocus(Qt::OtherFocusReason);
}

// A closed box's list does not exist for a screen reader, which then
// reads neither the item shown on focus nor the one an arrow key selects:
// the item shown is the box's description, and a change made with the
// list closed is said. With the list open the reader reads its items.
void Calendar_Dialog::Tell_Choice(QComboBox& box)
{
    box.setAccessibleDescription(box.currentText());
    // Without focus the change came from code, not from the user's keys, and is not spoken.
    if (box.hasFocus() && !box.view()->isVisible()) announcer_->Announce(box.currentText());
}

void Calendar_Dialog::Choice_Changed(int index)
{
    if (index == No_Calendar) {
        Fill(Calendar{});
        Set_Editable(false);
    } else if (index == Own_Calendar()) {
        // The months in the table stay as they were, to be changed.
        if (months_->rowCount() == 0) Fill(Calendars().front());
        // Coming from a ready-made calendar, the user starts from a copy of its months; coming
        // from none, from the first ready-made one.
        Set_Editable(true);
    } else {
        Fill(Calendars()[static_cast<std::size_t>(index - 1)]);
        Set_Editable(false);
    }
    // A problem told before was about the former contents; hiding it also empties Problem().
    problem_->hide();
}

void Calendar_Dialog::Fill(const Calendar& calendar)
{
    // Every setItem would otherwise emit itemChanged and rebuild the start months cell by cell,
    // from rows half filled. They are rebuilt once, at the end.
    const QSignalBlocker quiet(months_);
    name_->setText(From_Model(calendar.Name));
    months_->setRowCount(static_cast<int>(calendar.Months.size()));
    for (int row = 0; row < months_->rowCount(); ++row) {
        const Month& month = calendar.Months[static_cast<std::size_t>(row)];
        months_->setItem(row, 0, new QTableWidgetItem(From_Model(month.Name)));
        months_->setItem(row, 1, new QTableWidgetItem(QString::number(month.Days)));
    }
    Refresh_Start_Months();
}

// Rebuilds the list of start months from the table's first column, one entry for each row, so that
// an entry's index is its row. Must be called after every change of rows made with signals
// blocked.
void Calendar_Dialog::Refresh_Start_Months()
{
    // The choice is kept by position, so it survives a renaming. An empty list has index -1, which
    // becomes 0.
    const int kept = std::max(0, start_month_->currentIndex());
    // Clearing and refilling would change the index several times, and Tell_Choice could speak
    // each change. The description is therefore set by hand at the end.
    const QSignalBlocker quiet(start_month_);
    start_month_->clear();
    for (int row = 0; row < months_->rowCount(); ++row) {
        const QTableWidgetItem* item = months_->item(row, 0);
        start_month_->addItem(item && !item->text().trimmed().isEmpty() ? item->text() : tr("Month %1").arg(row + 1));
    }
    // If entry 11 was chosen and 10 rows are left, entry 9 is chosen; with no rows the result is
    // -1, no choice.
    start_month_->setCurrentIndex(std::min(kept, start_month_->count() - 1));
    start_month_->setAccessibleDescription(start_month_->currentText());
}

// Three states come from two facts. Without a calendar the fields are disabled; with a ready-made
// one they can be focused and read but the name and months not changed; with the user's own
// everything is open. Day 0 can be set for either kind of calendar. The choice must already hold
// its new index.
void Calendar_Dialog::Set_Editable(bool editable)
{
    const bool any = choice_->currentIndex() != No_Calendar;
    name_->setReadOnly(!editable);
    months_->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    add_->setEnabled(editable);
    remove_->setEnabled(editable);
    // The list's type is spelled out because the pointers are of different classes, from which
    // none can be deduced.
    for (QWidget* part : std::initializer_list<QWidget*>{name_, months_, year_, start_month_, start_day_}) {
        part->setEnabled(any);
    }
}

void Calendar_Dialog::Add_Month()
{
    // The new month goes below the current row, or at the end when there is none: with row 2
    // current it becomes row 3 and is announced as month 4.
    const int row = months_->currentRow() >= 0 ? months_->currentRow() + 1 : months_->rowCount();
    {
        const QSignalBlocker quiet(months_);
        months_->insertRow(row);
        months_->setItem(row, 0, new QTableWidgetItem(QString()));
        months_->setItem(row, 1, new QTableWidgetItem(QStringLiteral("30")));
    }
    Refresh_Start_Months();
    // Makes the new row current, ready for its name, so that a further Add Month goes below it.
    months_->setCurrentCell(row, 0);
    announcer_->Announce(tr("Month %1 added, of 30 days.").arg(row + 1));
}

void Calendar_Dialog::Remove_Month()
{
    const int row = months_->currentRow();
    if (row < 0) {
        announcer_->Announce(tr("No month selected."));
        return;
    }
    months_->removeRow(row);
    // Removing a row emits no itemChanged, so the start months are refreshed here.
    Refresh_Start_Months();
    announcer_->Announce(tr("Month %1 removed; %2 months left.").arg(row + 1).arg(months_->rowCount()));
}

// On failure the problem is filled and nothing is returned; on success the problem is left as it
// was.
std::optional<Calendar> Calendar_Dialog::Read(QString& problem) const
{
    Calendar calendar;
    calendar.Name = name_->text().toStdString();
    for (int row = 0; row < months_->rowCount(); ++row) {
        const QTableWidgetItem* name = months_->item(row, 0);
        const QTableWidgetItem* days = months_->item(row, 1);
        const QString days_text = days ? days->text().trimmed() : QString();
        // An absent cell counts as empty text. That, "3.5" and "thirty" all fail to convert and
        // are reported with the row's number, while 0 or a negative number converts and is left to
        // Check_Calendar.
        bool whole = false;
        const int count = days_text.toInt(&whole);
        if (!whole) {
            problem = tr("Month %1 has \"%2\" days, which is no whole number.").arg(row + 1).arg(days_text);
            return std::nullopt;
        }
        calendar.Months.push_back({name ? name->text().toStdString() : std::string(), count});
    }
    // Runs only once every row has a whole number, so a bad number in a late row is told before a
    // fault of an earlier month's name.
    const Calendar_Problem fault = Check_Calendar(calendar);
    if (fault.Fault != Calendar_Fault::None) {
        problem = Calendar_Problem_Text(calendar, fault);
        return std::nullopt;
    }
    return calendar;
}

// Asks whether the label itself was hidden, not whether it can be seen, so the answer holds even
// while the dialog is not on screen.
QString Calendar_Dialog::Problem() const { return problem_->isHidden() ? QString() : problem_->text(); }

void Calendar_Dialog::Show_Problem(const QString& problem)
{
    problem_->setText(problem);
    problem_->show();
    // The focus does not move to the label, so the text is also spoken.
    announcer_->Announce(problem);
}

// Runs on OK. Only the paths that reach QDialog::accept close the dialog; the others show a
// problem and leave it open with everything as typed.
void Calendar_Dialog::accept()
{
    if (choice_->currentIndex() == No_Calendar) {
        chosen_.reset();
        QDialog::accept();
        return;
    }
    QString problem;
    const std::optional<Calendar> calendar = Read(problem);
    if (!calendar) {
        Show_Problem(problem);
        return;
    }
    // The start month's index counts from 0 and the date's month from 1, hence the 1 added. Read
    // has passed by now, so the months are known to be usable.
    const Date day_zero{year_->value(), start_month_->currentIndex() + 1, start_day_->value()};
    // The day box does not follow the month: day 31 can be set for a month of 30 days, and is
    // refused here.
    if (!Is_Valid_Date(*calendar, day_zero)) {
        Show_Problem(tr("%1 has no day %2.").arg(Month_Label(*calendar, day_zero.Month - 1)).arg(day_zero.Day));
        return;
    }
    // Set only when the calendar and the date both passed, so a refused OK leaves the former
    // value.
    chosen_ = Campaign_Calendar{*calendar, day_zero};
    QDialog::accept();
}

} // namespace skyloom
