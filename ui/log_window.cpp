// The Weather Log window, its table model and its text and CSV forms.
#include "ui/log_window.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <array>

#include "campaign/campaign_document.h"
#include "campaign/safe_file.h"
#include "model/climates.h"
#include "model/conditions.h"
#include "model/numbers.h"
#include "model/tables.h"
#include "ui/accessibility/accessibility.h"
#include "ui/campaign_dialogs.h"
#include "ui/window_place.h"

namespace skyloom {
namespace {

// Shows a weather log as a table with the newest day in row 0, and turns the same cells into
// tab-separated text and CSV. The model stores no cell texts: it keeps the range of log positions
// its views have been told of, and makes a text from the log entry when asked. The log changes
// first; then the window's Log_Changed() or Log_Replaced() must be called, which has the model
// signal the difference and then renews the title. Changes made while the window is hidden are
// kept quiet and made up for with one reset event when it is shown.
QString From_Model(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Size_Columns() also calls this, for the numbers from 0 up to Log_Reason::Climate, to measure the
// causes. A value that no case takes gives an empty text.
QString Reason_Text(Log_Reason reason)
{
    switch (reason) {
    case Log_Reason::Start: return Log_Table_Model::tr("Start");
    case Log_Reason::Next_Day: return Log_Table_Model::tr("Next Day");
    case Log_Reason::Advance: return Log_Table_Model::tr("Advance");
    case Log_Reason::Restart: return Log_Table_Model::tr("Restart");
    case Log_Reason::Apply: return Log_Table_Model::tr("Apply");
    case Log_Reason::Season: return Log_Table_Model::tr("New Season");
    case Log_Reason::Terrain: return Log_Table_Model::tr("New Terrain");
    case Log_Reason::Choice: return Log_Table_Model::tr("Choice");
    case Log_Reason::Edit_Values: return Log_Table_Model::tr("Edit Values");
    case Log_Reason::Climate: return Log_Table_Model::tr("Climate");
    }
    return {};
}

// The day's conditions by name, in table order.
QString Condition_Text(const Log_Entry& entry)
{
    QStringList names;
    for (const Condition* condition : Conditions_On(entry)) names << From_Model(condition->Name);
    return names.join(QStringLiteral(", "));
}

QString Climate_Text(const Log_Entry& entry)
{
    // An entry without a climate id leaves its cell blank instead of being looked up.
    if (entry.Climate_Id.empty()) return {};
    // A climate this Skyloom does not know (from a later one) by its id.
    if (const Climate* climate = Find_Climate(entry.Climate_Id)) return From_Model(climate->Name);
    return From_Model(entry.Climate_Id);
}

} // namespace

QString Csv_Field(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) {
        return text;
    }
    QString quoted = text;
    // The inner quotes are doubled before the outer pair goes on, or the outer ones would be
    // doubled too: 2" snow, wind becomes "2"" snow, wind".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The calendar and the display choices may be null, which leaves out the date and condition
// columns. Both are kept as pointers and read again later, so they have to outlive the model.
// dated_ and named_ record which of the two columns the views have been told of, and change only
// between a begin and an end call.
Log_Table_Model::Log_Table_Model(const Weather_Log& log, QObject* parent,
                                 const std::optional<Campaign_Calendar>* calendar, const Display_Choices* display)
    : QAbstractTableModel(parent),
      log_(log),
      calendar_(calendar),
      display_(display),
      dated_(calendar && *calendar && Is_Usable(**calendar)),
      named_(display && display->Name_Conditions),
      shown_begin_(Begin_Position()),
      shown_end_(log.End_Position())
{
}

// A reset rather than a column insertion: the date is column 0, so its coming or going shifts the
// other columns, and a changed calendar alters the date texts even where the column stays.
void Log_Table_Model::Calendar_Changed()
{
    beginResetModel();
    dated_ = calendar_ && *calendar_ && Is_Usable(**calendar_);
    endResetModel();
}

// Does nothing when the condition column is already as chosen. The column's index is the same both
// ways: while it is hidden, columnCount() is the index it will get; while it is shown,
// columnCount() is one more, and the 1 is taken off again.
void Log_Table_Model::Display_Changed()
{
    const bool named = display_ && display_->Name_Conditions;
    if (named == named_) return;
    // The column is the last: only it comes or goes.
    const int column = columnCount() - (named_ ? 1 : 0);
    if (named) {
        beginInsertColumns({}, column, column);
        named_ = true;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, column, column);
        named_ = false;
        endRemoveColumns();
    }
}

// dated_ stands for the checks on calendar_, so the pointer is followed without asking again.
// Whoever changes the calendar has to call Calendar_Changed() before another date is read.
QString Log_Table_Model::Date_Of(int day) const
{
    if (!dated_) return {};
    return QString::fromStdString(Format_Date((*calendar_)->Calendar, Date_On(**calendar_, day)));
}

// A table has no rows below a cell, hence 0 for a valid parent. The count comes from the shown
// range and not from the log, so that it moves only together with the row signals.
int Log_Table_Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_end_ - shown_begin_);
}

int Log_Table_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns + (dated_ ? 1 : 0) + (named_ ? 1 : 0);
}

// Turns a row into a log position, counted back from the end of the shown range, and that into an
// index from the oldest day held. With shown_end_ 15 and Begin_Position() 5, row 0 is position 14
// and index 9. The row is not checked here.
const Log_Entry& Log_Table_Model::Entry(int row) const
{
    return log_[static_cast<std::size_t>(shown_end_ - 1 - static_cast<std::uint64_t>(row) - Begin_Position())];
}

// The entry one day older in the log, or null when the row is the oldest one held or lies before
// it.
const Log_Entry* Log_Table_Model::Previous(int row) const
{
    const std::uint64_t position = shown_end_ - 1 - static_cast<std::uint64_t>(row);
    if (position <= Begin_Position()) return nullptr;
    return &log_[static_cast<std::size_t>(position - 1 - Begin_Position())];
}

// Undoes the optional date column, then counts on from Day: with dates shown, column 0 is Date and
// column 1 is Day; without them, column 0 is Day. The enumerators from Day on therefore have to
// keep the order of the columns on screen. An index past the fixed columns can only be the
// condition column.
Log_Table_Model::Column Log_Table_Model::Kind(int column) const
{
    if (dated_) {
        if (column == 0) return Date;
        --column;
    }
    if (column >= Columns) return Condition;
    return static_cast<Column>(Day + column);
}

// Takes the kind and not a column index, so that Log_Csv() can ask for the climate beside the
// columns on screen. A new kind needs a case here and in Heading_Of(), or its cells and heading
// stay blank.
QString Log_Table_Model::Text(int row, Column kind) const
{
    const Log_Entry& entry = Entry(row);
    switch (kind) {
    case Date: return Date_Of(entry.Day);
    case Day: return From_Model(Format_Number(entry.Day));
    // The cause is worked out from the entry and the one before it, so the oldest day held is
    // judged with a null predecessor.
    case Cause: return Reason_Text(Reason_Of(entry, Previous(row)));
    case Season: return From_Model(Season_Names[static_cast<std::size_t>(entry.Season_Row)].Name);
    case Terrain: return From_Model(Terrain_Names[static_cast<std::size_t>(entry.Terrain_Row)].Name);
    case Temperature: return From_Model(entry.Temperature_Val);
    case Temp_Total: return From_Model(Format_Number(entry.Modified.Temp));
    case Precipitation: return From_Model(entry.Precipitation_Val);
    case Precip_Total: return From_Model(Format_Number(entry.Modified.Precip));
    case Wind: return From_Model(entry.Wind_Val);
    case Wind_Total: return From_Model(Format_Number(entry.Modified.Wind));
    case Condition: return Condition_Text(entry);
    case Climate: return Climate_Text(entry);
    }
    return {};
}

// Only the column is checked; the row has to be below rowCount().
QString Log_Table_Model::Cell(int row, int column) const
{
    if (column < 0 || column >= columnCount()) return {};
    return Text(row, Kind(column));
}

QString Log_Table_Model::Heading_Of(Column kind)
{
    switch (kind) {
    case Date: return tr("Date");
    case Day: return QStringLiteral("Day");
    case Cause: return tr("Cause");
    case Season: return QStringLiteral("Season");
    case Terrain: return QStringLiteral("Terrain");
    case Temperature: return QStringLiteral("Temperature");
    case Temp_Total: return QStringLiteral("Temperature Modified");
    case Precipitation: return QStringLiteral("Precipitation");
    case Precip_Total: return QStringLiteral("Precipitation Modified");
    case Wind: return QStringLiteral("Wind");
    case Wind_Total: return QStringLiteral("Wind Modified");
    case Condition: return tr("Condition");
    case Climate: return tr("Climate");
    }
    return {};
}

QString Log_Table_Model::Heading(int column) const
{
    if (column < 0 || column >= columnCount()) return {};
    return Heading_Of(Kind(column));
}

QVariant Log_Table_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // While rows come or go, the views may still ask for ones the log no
    // longer holds.
    const std::uint64_t position = shown_end_ - 1 - static_cast<std::uint64_t>(index.row());
    // If the log now ends at 12 while the shown range still ends at 15, row 0 is position 14 and
    // gets no text, but row 3 is position 11 and is answered.
    if (position < Begin_Position() || position >= log_.End_Position()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return Cell(index.row(), index.column());
    return {};
}

QVariant Log_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return Heading(section);
    return {};
}

// Works from the two ends of the range alone. An entry rewritten at its old position, with both
// ends unmoved, signals nothing here; such a change needs Log_Replaced().
void Log_Table_Model::Log_Changed()
{
    const std::uint64_t begin = Begin_Position();
    const std::uint64_t end = log_.End_Position();
    // Row 0 is the newest day: days taken back or added are the top rows,
    // days dropped from the start the bottom ones.
    if (begin >= shown_end_ || end <= shown_begin_ || begin < shown_begin_) {
        // Either none of the shown days is still held, or older days have appeared before the
        // shown ones. Neither can be told as rows changing at the edges handled below.
        Log_Replaced();
        return;
    }
    const auto rows = [](std::uint64_t count) { return static_cast<int>(count); };
    // The newest days go first, because the bottom rows are numbered from the updated shown_end_.
    // Shown 5 to 15 with the log now 7 to 12: rows 0 to 2 go and shown_end_ becomes 12, then rows
    // 5 and 6 go, leaving five.
    if (end < shown_end_) {
        beginRemoveRows({}, 0, rows(shown_end_ - end) - 1);
        shown_end_ = end;
        endRemoveRows();
    }
    if (begin > shown_begin_) {
        beginRemoveRows({}, rows(shown_end_ - begin), rows(shown_end_ - shown_begin_) - 1);
        shown_begin_ = begin;
        endRemoveRows();
    }
    // Days are added last, so a log that drops its oldest day as it takes a new one loses its
    // bottom row and then gains row 0.
    if (end > shown_end_) {
        beginInsertRows({}, 0, rows(end - shown_end_) - 1);
        shown_end_ = end;
        endInsertRows();
    }
}

// For changes the positions cannot describe. A reset makes the views drop their selection and
// current cell, which the row signals in Log_Changed() avoid for the days that stay.
void Log_Table_Model::Log_Replaced()
{
    beginResetModel();
    shown_begin_ = Begin_Position();
    shown_end_ = log_.End_Position();
    endResetModel();
}

// The rows are written in the order given, below a line of headings, with a line break after the
// last. Without rows the headings alone remain. Cells are not quoted.
QString Log_Rows_Text(const Log_Table_Model& model, const std::vector<int>& rows)
{
    QStringList lines;
    QStringList headings;
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column) headings << model.Heading(column);
    lines << headings.join(u'\t');
    for (int row : rows) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) cells << model.Cell(row, column);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

// Writes the whole log, whatever is selected, with the columns on screen plus the climate straight
// after the terrain. Lines end in CR LF and the bytes are UTF-8.
QByteArray Log_Csv(const Log_Table_Model& model)
{
    std::vector<Log_Table_Model::Column> kinds;
    for (int column = 0; column < model.columnCount(); ++column) {
        kinds.push_back(model.Kind(column));
        if (kinds.back() == Log_Table_Model::Terrain) kinds.push_back(Log_Table_Model::Climate);
    }
    QString csv;
    const auto add_line = [&csv](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields) quoted << Csv_Field(field);
        csv += quoted.join(u',') + QStringLiteral("\r\n");
    };
    QStringList headings;
    for (const Log_Table_Model::Column kind : kinds) headings << Log_Table_Model::Heading_Of(kind);
    add_line(headings);
    // From the last row up, so that the file runs from the oldest day to the newest, the reverse
    // of the table.
    for (int row = model.rowCount() - 1; row >= 0; --row) {
        QStringList cells;
        for (const Log_Table_Model::Column kind : kinds) cells << model.Text(row, kind);
        add_line(cells);
    }
    return csv.toUtf8();
}

// Passes on the addresses of the document's calendar and display choices, so the document has to
// outlive the window. Only the display signal is connected here; changes of the log and the
// calendar arrive as calls to this window.
Log_Window::Log_Window(const Campaign_Document& document, QWidget& main_window, Campaign_Dialogs& dialogs)
    : Log_Window(document.Log(), main_window, dialogs, &document.Rules().Calendar, &document.Display())
{
    connect(&document, &Campaign_Document::Display_Changed, this, &Log_Window::Display_Changed);
}

Log_Window::Log_Window(const Weather_Log& log, QWidget& main_window, Campaign_Dialogs& dialogs,
                       const std::optional<Campaign_Calendar>* calendar, const Display_Choices* display)
    // A window of its own, no child of the main window, so that the user can
    // bring the main window above it; whoever makes it deletes it.
    : QWidget(nullptr, Qt::Window), model_(log, this, calendar, display), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Log_Window"));
    Update_Title();
    announcer_ = new Announcer(*this);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("Log_Table"));
    table_->setAccessibleName(QStringLiteral("Weather log, newest day first"));
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of stepping from cell to cell.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    // Every row and column has a size known without reading the cells, so
    // that ten years of days open as fast as one.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView& columns = *table_->horizontalHeader();
    columns.setSectionResizeMode(QHeaderView::Interactive);
    // The header has sections to size only once the table has its model.
    const int width = Size_Columns();

    auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
    copy->setObjectName(QStringLiteral("Log_Copy"));
    auto* copy_all = new QPushButton(QStringLiteral("Copy &All"), this);
    copy_all->setObjectName(QStringLiteral("Log_Copy_All"));
    auto* export_csv = new QPushButton(QStringLiteral("&Export CSV..."), this);
    export_csv->setObjectName(QStringLiteral("Log_Export"));
    for (QPushButton* button : {copy, copy_all, export_csv}) button->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &Log_Window::Copy_Selection);
    connect(copy_all, &QPushButton::clicked, this, &Log_Window::Copy_All);
    connect(export_csv, &QPushButton::clicked, this, &Log_Window::Export_Csv);

    // Ctrl+C in the table copies the selected days, not the current cell.
    auto* copy_keys = new QAction(this);
    copy_keys->setShortcut(QKeySequence::Copy);
    // The shortcut holds for the whole window, so Ctrl+C also copies the days while a button has
    // the focus.
    copy_keys->setShortcutContext(Qt::WindowShortcut);
    connect(copy_keys, &QAction::triggered, this, &Log_Window::Copy_Selection);
    addAction(copy_keys);
    auto* close_keys = new QAction(this);
    close_keys->setShortcut(Qt::Key_Escape);
    connect(close_keys, &QAction::triggered, this, &QWidget::close);
    addAction(close_keys);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(copy_all);
    buttons->addWidget(export_csv);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(width + 40, 420);
    Open_Beside(*this, main_window);
    table_->setFocus(Qt::OtherFocusReason);
}

// Runs a model change so that the views are updated either way, but a hidden window's changes are
// not told to a screen reader. The quiet object has to live until change() returns, and
// changed_unseen_ leaves word for showEvent().
template <typename Change> void Log_Window::Change_Rows(Change change)
{
    if (isVisible()) {
        change();
        return;
    }
    const Accessibility_Quiet quiet;
    change();
    changed_unseen_ = true;
}

// Sizes every column and gives the sum of the widths, which the constructor uses for the window.
// Later calls put back any width the user has dragged.
int Log_Window::Size_Columns()
{
    // The widest text each kind of column can hold, so that no cell need be
    // read: a date of a long month name and a far year, the longest cause,
    // two of the longest condition names.
    const auto widest_of = [this](const QStringList& texts) {
        int widest = 0;
        for (const QString& text : texts) widest = std::max(widest, fontMetrics().horizontalAdvance(text));
        return widest;
    };
    QStringList causes;
    // Climate has to stay the last reason: one numbered after it would not be measured.
    for (int reason = 0; reason <= static_cast<int>(Log_Reason::Climate); ++reason) {
        causes << Reason_Text(static_cast<Log_Reason>(reason));
    }
    std::vector<int> condition_widths;
    for (const Condition& condition : Conditions()) {
        condition_widths.push_back(fontMetrics().horizontalAdvance(From_Model(condition.Name)));
    }
    // Sorting through reverse iterators puts the widest first. Names 40, 70 and 55 wide with a
    // separator of 6 give 6 + 70 + 55 = 131; with fewer than two conditions, those there are get
    // added.
    std::sort(condition_widths.rbegin(), condition_widths.rend());
    int condition_width = fontMetrics().horizontalAdvance(QStringLiteral(", "));
    for (std::size_t i = 0; i < std::min<std::size_t>(2, condition_widths.size()); ++i) {
        condition_width += condition_widths[i];
    }
    QHeaderView& columns = *table_->horizontalHeader();
    int width = 0;
    for (int column = 0; column < model_.columnCount(); ++column) {
        int widest = 0;
        switch (model_.Kind(column)) {
        case Log_Table_Model::Date: widest = widest_of({QStringLiteral("30 Harvestmoon, Year -999999")}); break;
        case Log_Table_Model::Cause: widest = widest_of(causes); break;
        case Log_Table_Model::Condition: widest = condition_width; break;
        default: widest = widest_of({QStringLiteral("Shallow Water")}); break;
        }
        // The heading counts as well as the cells: a heading 120 wide over cells of 80 gives 136.
        const int wanted = std::max(fontMetrics().horizontalAdvance(model_.Heading(column)), widest) + 16;
        columns.resizeSection(column, wanted);
        width += wanted;
    }
    return width;
}

// Reads the model, so it has to run after the model has taken the change. An empty log has no
// newest day to ask for and gets the plain title even with a calendar.
void Log_Window::Update_Title()
{
    const Log_Entry* newest = nullptr;
    if (model_.rowCount() > 0) newest = &model_.Newest();
    if (model_.Dated() && newest) {
        setWindowTitle(tr("Weather Log, %1").arg(model_.Date_Of(newest->Day)));
    } else {
        setWindowTitle(QStringLiteral("Weather Log"));
    }
}

void Log_Window::Log_Changed()
{
    Change_Rows([this] { model_.Log_Changed(); });
    Update_Title();
}

void Log_Window::Log_Replaced()
{
    Change_Rows([this] { model_.Log_Replaced(); });
    Update_Title();
}

void Log_Window::Calendar_Changed()
{
    Change_Rows([this] { model_.Calendar_Changed(); });
    // The date column may have come or gone, so the widths are set again for the columns there are
    // now.
    Size_Columns();
    Update_Title();
}

// The title is left alone, since the display choice affects only the condition column.
void Log_Window::Display_Changed()
{
    Change_Rows([this] { model_.Display_Changed(); });
    Size_Columns();
}

void Log_Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reads the mark and clears it at once, so that one reset makes up for any number of hidden
    // changes and a later showing without changes sends none.
    if (!std::exchange(changed_unseen_, false)) return;
    // What a reader kept of the table is from before the changes it was
    // not told of.
    QAccessibleTableModelChangeEvent reset(table_, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void Log_Window::Tell(const QString& sentence) { announcer_->Announce(sentence); }

// Gives the copied text, or an empty one when there is neither a selection nor a current cell; the
// clipboard then keeps what it had.
QString Log_Window::Copy_Selection()
{
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty() && table_->currentIndex().isValid()) rows.push_back(table_->currentIndex().row());
    if (rows.empty()) {
        Tell(QStringLiteral("No day selected."));
        return {};
    }
    // The selection lists its rows in no promised order; sorted, they are copied newest first, as
    // the table shows them.
    std::sort(rows.begin(), rows.end());
    const QString text = Log_Rows_Text(model_, rows);
    QGuiApplication::clipboard()->setText(text);
    Tell(rows.size() == 1 ? QStringLiteral("Copied 1 day.") : QStringLiteral("Copied %1 days.").arg(rows.size()));
    return text;
}

// On an empty log this copies the heading line alone and announces 0 days.
QString Log_Window::Copy_All()
{
    std::vector<int> rows(static_cast<std::size_t>(model_.rowCount()));
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<int>(row);
    const QString text = Log_Rows_Text(model_, rows);
    QGuiApplication::clipboard()->setText(text);
    Tell(QStringLiteral("Copied all %1 days.").arg(rows.size()));
    return text;
}

void Log_Window::Export_Csv()
{
    const QString path =
        dialogs_.Save_Path(*this, Campaign_Dialogs::File_Kind::Csv, QStringLiteral("weather-log.csv"));
    // An empty path means that no file was chosen, so nothing is written or said.
    if (path.isEmpty()) return;
    // Replace_File() gives a reason when it fails and nothing when the file is written.
    if (const std::optional<QString> failed = Replace_File(path, Log_Csv(model_))) {
        const QString reason =
            QStringLiteral("The log could not be written to %1: %2").arg(QFileInfo(path).fileName(), *failed);
        // The box reads the reason out; announcing it too would say it twice.
        dialogs_.Show_Refusal(*this, QStringLiteral("Export CSV"), reason);
        return;
    }
    Tell(QStringLiteral("Exported %1 days to %2.").arg(model_.rowCount()).arg(QFileInfo(path).fileName()));
}

} // namespace skyloom
