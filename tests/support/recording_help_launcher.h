// The help launcher the tests and benchmarks hand the windows: it starts
// nothing and keeps the context numbers it was asked for, in order.
#pragma once

#include <vector>

#include "ui/help_launcher.h"

namespace skyloom::testing {

class Recording_Help_Launcher final : public Help_Launcher {
public:
    void Show_Help(int context) override { contexts.push_back(context); }
    std::vector<int> contexts;
};

} // namespace skyloom::testing
