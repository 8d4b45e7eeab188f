// The Weather Log window: every day the campaign has seen, newest first, as
// a table with headers, and the same days as text or as CSV.
#pragma once

#include <cstdint>

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "campaign/campaign.h"
#include "model/calendar.h"
#include "model/weather_log.h"

class QTableView;
class QPushButton;

namespace skyloom {

class Announcer;
class Campaign_Dialogs;
class Campaign_Document;

// The log as table rows: row 0 is the newest day.
class Log_Table_Model final : public QAbstractTableModel {
    Q_OBJECT

public:
    // What a column shows. Every log shows Day to Wind_Total; Date comes
    // first with a calendar, Condition last while conditions are named.
    // Climate is the CSV's alone.
    enum Column {
        Date, Day, Cause, Season, Terrain, Temperature, Temp_Total, Precipitation, Precip_Total, Wind, Wind_Total,
        Condition, Climate,
    };
    // How many columns every log shows.
    static constexpr int Columns = Wind_Total - Day + 1;

    // `calendar` and `display`, when given, are the campaign's, read as
    // they are now each time.
    explicit Log_Table_Model(const Weather_Log& log, QObject* parent = nullptr,
                             const std::optional<Campaign_Calendar>* calendar = nullptr,
                             const Display_Choices* display = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The log changed by days added at its end, taken back from it by an
    // undo, or dropped from its start when it is full: only those rows come
    // or go, so the selection stays on its days.
    void Log_Changed();
    // The log was replaced by another (a campaign opened).
    void Log_Replaced();

    // The calendar was set, changed or removed: the dates, and the Date
    // column itself, come or go.
    void Calendar_Changed();
    // Whether the Date column shows: the campaign has a usable calendar.
    bool Dated() const { return dated_; }
    // Conditions were named or no longer are: the Condition column comes
    // or goes.
    void Display_Changed();
    // Whether the Condition column shows.
    bool Named() const { return named_; }
    // The date of a campaign day, or empty without a calendar.
    QString Date_Of(int day) const;
    // What the table's column shows.
    Column Kind(int column) const;
    // A cell's text, as the table shows it.
    QString Cell(int row, int column) const;
    QString Heading(int column) const;
    // A row's text of any column, the CSV's Climate too.
    QString Text(int row, Column kind) const;
    static QString Heading_Of(Column kind);
    // The day at the log's end; the log holds at least one.
    const Log_Entry& Newest() const { return Entry(0); }

private:
    const Log_Entry& Entry(int row) const;
    std::uint64_t Begin_Position() const { return log_.End_Position() - log_.Size(); }

    // The entry before a row's in the log, or null.
    const Log_Entry* Previous(int row) const;

    const Weather_Log& log_;
    const std::optional<Campaign_Calendar>* calendar_;
    const Display_Choices* display_;
    bool dated_ = false;
    bool named_ = false;
    // The log positions of the days the views have been told of, from the
    // oldest to just past the newest.
    std::uint64_t shown_begin_;
    std::uint64_t shown_end_;
};

// Rows of the table (in table order) as text: the headings, then a line a
// row, tab between columns.
QString Log_Rows_Text(const Log_Table_Model& model, const std::vector<int>& rows);
// One CSV field: as it is, or quoted when it holds a comma, a quote or a
// line break, with its quotes doubled.
QString Csv_Field(const QString& text);
// The whole log as CSV text (RFC 4180: CRLF line ends, fields quoted where
// they must be), the headings first and then the days oldest first: the
// table's columns, and the climate after the terrain.
QByteArray Log_Csv(const Log_Table_Model& model);

class Log_Window final : public QWidget {
    Q_OBJECT

public:
    Log_Window(const Weather_Log& log, QWidget& main_window, Campaign_Dialogs& dialogs,
               const std::optional<Campaign_Calendar>* calendar = nullptr,
               const Display_Choices* display = nullptr);
    // The campaign's log, calendar and display choices; the window follows
    // the display choices by itself.
    Log_Window(const Campaign_Document& document, QWidget& main_window, Campaign_Dialogs& dialogs);

    // While the window is hidden its rows change without a word to a
    // screen reader (the focus Qt reports when the current row goes, say,
    // would make one read a closed window), and shown again it tells its
    // table afresh.
    void Log_Changed();
    void Log_Replaced();
    void Calendar_Changed();
    void Display_Changed();
    QTableView& Table() const { return *table_; }
    const Log_Table_Model& Model() const { return model_; }

    // Each gives what it put on the clipboard.
    QString Copy_Selection();
    QString Copy_All();
    void Export_Csv();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Tell(const QString& sentence);
    // "Weather Log", and the newest day's date when there is a calendar.
    void Update_Title();
    // Sets each column's width from its heading and widest text; gives the
    // sum.
    int Size_Columns();
    template <typename Change> void Change_Rows(Change change);

    Log_Table_Model model_;
    Campaign_Dialogs& dialogs_;
    QTableView* table_ = nullptr;
    Announcer* announcer_ = nullptr;
    bool changed_unseen_ = false;
};

} // namespace skyloom
