// A window's Tab order as a ring of stops. A stop is one control or a whole
// option group; Tab enters a group at the option that is on, and arrow keys
// (Qt's own handling) move within it.
#pragma once

#include <QButtonGroup>
#include <QWidget>
#include <vector>

namespace skyloom {

class Focus_Ring {
public:
    void Add(QWidget& control);
    void Add(QButtonGroup& group);

    // Moves the focus from the stop holding `focused` to the next stop
    // (forward) or the one before it, wrapping at either end. Gives false
    // when no stop can take the focus.
    bool Move(const QWidget* focused, bool forward) const;

    // Hands Qt the same order as its focus chain.
    void Apply_Tab_Order() const;

private:
    struct Stop {
        QWidget* control = nullptr;
        QButtonGroup* group = nullptr;
    };

    static QWidget* Target(const Stop& stop);
    int Index_Of(const QWidget* focused) const;

    std::vector<Stop> stops_;
};

} // namespace skyloom
