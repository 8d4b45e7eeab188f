// Keeps one campaign file as Skyloom does, with the same campaign object and
// no windows: the second program of the keeping tests.
//   keeping_tool PATH
// It takes PATH as Skyloom's Open and Save do. When another program keeps
// it, it prints "held by WHO" and ends with 3. Otherwise it opens the file
// (or saves a new campaign there), prints "keeping PID", and then runs one
// line of its input at a time: "next" (Next Day), "finish" (writes what is
// waiting, then prints "day N"), "quit".
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

#include "campaign/campaign_document.h"
#include "campaign/campaign_file.h"
#include "campaign/campaign_keeper.h"

using namespace skyloom;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The arguments as Qt reads them: on Windows in UTF-16, whatever the
    // code page.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    const QString path = arguments.at(1);
    Campaign_Document document;
    Campaign_Lock_Taking lock = document.Lock_For(path);
    if (lock.holder) {
        std::printf("held by %s\n", qPrintable(Holder_Text(*lock.holder)));
        return 3;
    }
    Campaign_Keeper& keeper = document.Keeper();
    QObject::connect(&keeper, &Campaign_Keeper::Changed_Elsewhere, &keeper,
                     [](const QString&) { std::printf("changed elsewhere\n"); });
    QObject::connect(&keeper, &Campaign_Keeper::Write_Failed, &keeper,
                     [](const QString& reason) { std::printf("failed: %s\n", qPrintable(reason)); });
    if (QFileInfo::exists(path)) {
        Campaign_Reading reading = Open_Campaign(path);
        if (!reading.campaign) {
            std::printf("refused: %s\n", qPrintable(reading.error));
            return 1;
        }
        document.Replace(std::move(*reading.campaign));
        keeper.Keep(path, std::move(lock.lock));
    } else if (const std::optional<QString> failure = keeper.Save_Now(path, std::move(lock.lock))) {
        std::printf("not saved: %s\n", qPrintable(*failure));
        return 1;
    }
    std::printf("keeping %lld\n", static_cast<long long>(QCoreApplication::applicationPid()));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "next") {
            document.Run("Next Day", Log_Cause::Next_Day, Campaign_Document::Change::Rolled,
                         [&] { Next_Day(document.State()); });
        } else if (line == "finish") {
            document.Finish_Writing();
            // The writer's results come back through the event loop.
            QCoreApplication::processEvents();
            std::printf("day %d\n", document.State().Day_Count);
        } else if (line == "quit") {
            break;
        }
        std::fflush(stdout);
    }
    document.Finish_Writing();
    return 0;
}
