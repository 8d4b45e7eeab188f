// The calendar's items of the context menu: "Calendar…", which sets or
// removes the campaign's calendar, and "Season Follows Calendar". Each has
// a key, and tells what it did.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "model/calendar.h"

class QAction;
class QMenu;
class QWidget;

namespace skyloom {

class Campaign_Document;
class Form1;

class Calendar_Actions final : public QObject {
    Q_OBJECT

public:
    // Asks for a calendar: nothing when the user cancelled, else the
    // calendar chosen or none.
    using Asker = std::function<std::optional<std::optional<Campaign_Calendar>>(
        QWidget& parent, const std::optional<Campaign_Calendar>& current)>;

    Calendar_Actions(Form1& window, Campaign_Document& document, QObject* parent);

    void Add_To(QMenu& menu);
    void Ask_And_Set_Calendar();
    void Set_Following(bool follows);
    // Another way of asking (the tests' scripted answers).
    void Set_Asker(Asker asker) { asker_ = std::move(asker); }

    QAction& Calendar_Action() const { return *calendar_; }
    QAction& Follow_Action() const { return *follow_; }

private:
    void Show_Rules(bool by_hand);

    Form1& window_;
    Campaign_Document& document_;
    Asker asker_;
    QAction* calendar_ = nullptr;
    QAction* follow_ = nullptr;
};

} // namespace skyloom
