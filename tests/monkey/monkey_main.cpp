// skyloom_monkey: runs one seeded monkey session over the real windows and
// prints its figures; exits with 1 when a check failed. With --twice it runs
// the session two times and a third time with the next seed, and checks
// that equal seeds gave equal sessions and the other seed another one.
//
// Usage: skyloom_monkey [--seed N] [--events N] [--warm-up N]
//                       [--progress N] [--trace-from N] [--without-huge-texts]
//                       [--twice]
// The seed defaults to SKYLOOM_MONKEY_SEED, else to a fixed number.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/monkey/monkey_session.h"

namespace {

int Usage()
{
    std::fputs("usage: skyloom_monkey [--seed N] [--events N] [--warm-up N] [--progress N]\n"
               "                      [--trace-from N] [--without-huge-texts] [--twice]\n",
               stderr);
    return 2;
}

bool Number(const char* text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    skyloom::monkey::Session_Options options;
    if (const char* seed = std::getenv("SKYLOOM_MONKEY_SEED")) {
        long long value = 0;
        if (!Number(seed, value)) return Usage();
        options.seed = static_cast<std::uint64_t>(value);
    }
    bool twice = false;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--twice") {
            twice = true;
            continue;
        }
        if (argument == u"--without-huge-texts") {
            options.huge_texts = false;
            continue;
        }
        if (i + 1 >= arguments.size()) return Usage();
        long long value = 0;
        if (!Number(arguments.at(++i).toLocal8Bit().constData(), value)) return Usage();
        if (argument == u"--seed") {
            options.seed = static_cast<std::uint64_t>(value);
        } else if (argument == u"--events") {
            options.events = static_cast<long>(value);
        } else if (argument == u"--warm-up") {
            options.warm_up = static_cast<long>(value);
        } else if (argument == u"--progress") {
            options.progress_every = static_cast<long>(value);
        } else if (argument == u"--trace-from") {
            options.trace_from = static_cast<long>(value);
        } else {
            return Usage();
        }
    }

    const skyloom::monkey::Session_Report report = skyloom::monkey::Run_Session(options);
    skyloom::monkey::Print_Report(options, report, stdout);
    if (!report.passed) return 1;
    if (!twice) return 0;

    const skyloom::monkey::Session_Report again = skyloom::monkey::Run_Session(options);
    skyloom::monkey::Session_Options other = options;
    ++other.seed;
    const skyloom::monkey::Session_Report different = skyloom::monkey::Run_Session(other);
    std::printf("monkey: digests: seed %llu %016llx, again %016llx; seed %llu %016llx\n",
                static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(report.digest),
                static_cast<unsigned long long>(again.digest), static_cast<unsigned long long>(other.seed),
                static_cast<unsigned long long>(different.digest));
    if (!again.passed || !different.passed) {
        std::printf("monkey: FAILED: a repeated session failed: %s%s\n", again.failure.c_str(),
                    different.failure.c_str());
        return 1;
    }
    if (again.digest != report.digest || again.events_by_kind != report.events_by_kind) {
        std::puts("monkey: FAILED: the same seed gave another session");
        return 1;
    }
    if (different.digest == report.digest) {
        std::puts("monkey: FAILED: another seed gave the same session");
        return 1;
    }
    std::puts("monkey: the same seed gave the same session, another seed another one");
    return 0;
}
