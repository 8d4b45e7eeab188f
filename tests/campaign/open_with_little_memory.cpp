// Opens a campaign with its address space capped a given number of MiB above
// what the process holds once started, for the low-memory test. Prints
// "opened DAYS" or "refused: REASON", and exits 0 either way: running out of
// memory must be a refusal, never an abort.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

#include "campaign/campaign_file.h"

namespace {

long long Address_Space_Bytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PATH HEADROOM_MIB\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long long used = Address_Space_Bytes();
    if (used < 0) return 2;
    const rlimit limit{static_cast<rlim_t>(used + std::atoll(argv[2]) * 1024 * 1024), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    const skyloom::Campaign_Reading reading = skyloom::Open_Campaign(path);
    if (reading.campaign) {
        std::printf("opened %zu\n", reading.campaign->Log.Size());
    } else {
        std::printf("refused: %s\n", reading.error.toUtf8().constData());
    }
    return 0;
}
