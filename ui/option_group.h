// An exclusive group of option buttons whose ids are rows of a model table.
#pragma once

#include <QButtonGroup>
#include <functional>

namespace skyloom {

// Runs `select(row)` whenever an option becomes on, however it was turned
// on (mouse, arrow keys, Space, an accessibility action), and once more for
// a click on the option that is already on, so that the selection picks up
// table values committed since the row was last copied.
class Option_Group : public QButtonGroup {
public:
    Option_Group(QObject* parent, std::function<void(int row)> select);

private:
    std::function<void(int)> select_;
    // Set when a press turned its option on, so that the click ending the
    // same press does not run the selection a second time.
    bool turned_on_since_press_ = false;
};

} // namespace skyloom
