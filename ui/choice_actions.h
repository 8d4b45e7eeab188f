// The weather choices of the context menu: "Steady Climate", "Name
// Conditions", the "Units" submenu, "Copy With Totals" and "Forecast…".
// Each is off until chosen, has a key, and tells what it did.
#pragma once

#include <QObject>
#include <QStringList>
#include <array>

#include "model/units.h"

class QAction;
class QActionGroup;
class QMenu;

namespace skyloom {

class Campaign_Document;
class Form1;

class Choice_Actions final : public QObject {
    Q_OBJECT

public:
    Choice_Actions(Form1& window, Campaign_Document& document, QObject* parent);

    void Add_To(QMenu& menu);

    void Set_Steady(bool steady);
    void Set_Name_Conditions(bool named);
    void Set_Unit(Temperature_Unit unit);
    // None, Celsius, Fahrenheit, and round again.
    void Next_Unit();
    void Set_Copy_Totals(bool totals);
    // The next days as the Forecast dialog lists them.
    QStringList Forecast_Lines();
    void Show_Forecast();

    QAction& Steady_Action() const { return *steady_; }
    QAction& Conditions_Action() const { return *conditions_; }
    QAction& Unit_Action(Temperature_Unit unit) const { return *units_[static_cast<std::size_t>(unit)]; }
    QAction& Next_Unit_Action() const { return *next_unit_; }
    QAction& Totals_Action() const { return *totals_; }
    QAction& Forecast_Action() const { return *forecast_; }

private:
    void Show_Choices();

    Form1& window_;
    Campaign_Document& document_;
    QAction* steady_ = nullptr;
    QAction* conditions_ = nullptr;
    std::array<QAction*, 3> units_{};
    QActionGroup* unit_group_ = nullptr;
    QAction* next_unit_ = nullptr;
    QAction* totals_ = nullptr;
    QAction* forecast_ = nullptr;
};

} // namespace skyloom
