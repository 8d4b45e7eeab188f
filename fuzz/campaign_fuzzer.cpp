// libFuzzer target over opening a campaign file. Any input is a file's
// bytes: it is written to a real file and opened through Open_Campaign, so
// the file checks, the size limit, the parse, the scan for repeated keys and
// control characters, and every value check all run as a user's Open runs
// them. A refused file must say why; an accepted one must write back to a
// text that reads as the same campaign and writes back to itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "campaign/campaign_file.h"

namespace {

void Require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

const QString& Input_Path()
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.json"));
    Require(dir.isValid(), "a folder for the input file");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = Input_Path();
    {
        QFile file(path);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file opens for writing");
        const auto length = static_cast<qint64>(size);
        Require(file.write(reinterpret_cast<const char*>(data), length) == length, "the input file is written");
    }
    const skyloom::Campaign_Reading reading = skyloom::Open_Campaign(path);
    if (!reading.campaign) {
        Require(!reading.error.isEmpty(), "a refused file is refused with a reason");
        return 0;
    }
    Require(reading.error.isEmpty(), "an accepted file has no reason for refusal");
    Require(!skyloom::Unwritable(*reading.campaign), "an accepted campaign can be written");
    const QByteArray written = skyloom::Campaign_Json(*reading.campaign);
    const skyloom::Campaign_Reading again = skyloom::Read_Campaign_Json(written);
    Require(again.campaign.has_value(), "the written text of an accepted file is accepted");
    Require(skyloom::Same_Campaign(*again.campaign, *reading.campaign), "written and read back, the campaign is the same");
    Require(skyloom::Campaign_Json(*again.campaign) == written, "writing is stable");
    return 0;
}
