// The Calendar dialog: no calendar, a ready-made one, or months the user
// names and sizes, and the date of Day 0. OK is taken only for a calendar
// that can be used; otherwise the dialog shows, and says, why not.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "model/calendar.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace skyloom {

class Announcer;

// What stops a calendar being used, as a sentence for the user.
QString Calendar_Problem_Text(const Calendar& calendar, const Calendar_Problem& problem);

class Calendar_Dialog final : public QDialog {
    Q_OBJECT

public:
    Calendar_Dialog(QWidget& parent, const std::optional<Campaign_Calendar>& current);

    // After OK: the calendar chosen, or none.
    const std::optional<Campaign_Calendar>& Chosen() const { return chosen_; }
    // Why OK was not taken, or empty.
    QString Problem() const;

    // The parts, for keys and tests.
    QComboBox& Choice() const { return *choice_; }
    QLineEdit& Name() const { return *name_; }
    QTableWidget& Months() const { return *months_; }
    QSpinBox& Year() const { return *year_; }
    QComboBox& Start_Month() const { return *start_month_; }
    QSpinBox& Start_Day() const { return *start_day_; }
    void Add_Month();
    void Remove_Month();

    void accept() override;

private:
    void Choice_Changed(int index);
    void Tell_Choice(QComboBox& box);
    void Fill(const Calendar& calendar);
    void Refresh_Start_Months();
    void Set_Editable(bool editable);
    // The calendar as the boxes hold it, or why it is none.
    std::optional<Calendar> Read(QString& problem) const;
    void Show_Problem(const QString& problem);

    QComboBox* choice_ = nullptr;
    QLineEdit* name_ = nullptr;
    QTableWidget* months_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QSpinBox* year_ = nullptr;
    QComboBox* start_month_ = nullptr;
    QSpinBox* start_day_ = nullptr;
    QLabel* problem_ = nullptr;
    Announcer* announcer_ = nullptr;
    std::optional<Campaign_Calendar> chosen_;
};

} // namespace skyloom
