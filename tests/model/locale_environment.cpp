// Pins the process locale before any model test runs. A locale with a
// decimal comma is preferred, so that every test also shows the model's
// conversions ignore it; without one the tests run under "C". The Windows C
// runtime knows none of the POSIX names, only its own ("German_Germany.1252"),
// and answers with its own spelling of whichever it took.
#include <clocale>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace skyloom::testing {
namespace {

std::string pinned;

bool Has_Decimal_Comma(const char* name)
{
    if (std::setlocale(LC_ALL, name) == nullptr) return false;
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

#ifdef _WIN32
constexpr const char* Comma_Locales[] = {"German_Germany.1252", "French_France.1252",
                                         "Dutch_Netherlands.1252", "Italian_Italy.1252",
                                         "Spanish_Spain.1252", "Russian_Russia.1251"};
#else
constexpr const char* Comma_Locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                         "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"};
#endif

class Locale_Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        for (const char* name : Comma_Locales) {
            if (Has_Decimal_Comma(name)) {
                pinned = std::setlocale(LC_NUMERIC, nullptr);
                return;
            }
        }
        std::setlocale(LC_ALL, "C");
        pinned = "C";
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new Locale_Environment);

} // namespace

const std::string& Pinned_Locale() { return pinned; }

} // namespace skyloom::testing
