// Saves a large campaign to one path over and over, alternating between two
// versions of it, until it is killed. The kill test starts it and kills it
// with SIGKILL at random moments, then reads what the path holds. It says
// "saving" before and "saved" after each save, so the test can tell that a
// kill fell in the middle of one. It holds the campaign's lock as Skyloom
// does while it keeps a file, so each new round also shows that the lock of
// the killed round is taken over without a word.
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "campaign/campaign_file.h"
#include "campaign/campaign_lock.h"
#include "campaign_samples.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PATH DAYS\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Where no lock file can be made (a full disk), Skyloom saves all the
    // same, and so does this loop; only a lock another program holds stops it.
    const skyloom::Campaign_Lock_Taking lock = skyloom::Take_Campaign_Lock(path);
    if (lock.holder) {
        std::fprintf(stderr, "not locked: %s\n", qPrintable(skyloom::Holder_Text(*lock.holder)));
        return 3;
    }
    const skyloom::Campaign first = skyloom::testing::Sample_Campaign(1, std::atoi(argv[2]));
    skyloom::Campaign second = first;
    skyloom::Advance_Days(second.State, second.Log, 1);
    for (unsigned long round = 0;; ++round) {
        std::printf("saving\n");
        std::fflush(stdout);
        if (const auto error = skyloom::Save_Campaign(round % 2 == 0 ? second : first, path)) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            return 1;
        }
        std::printf("saved\n");
        std::fflush(stdout);
    }
}
