// libFuzzer target over the campaign reader. Any input is a campaign file.
// A refused file must say why; an accepted one must write back to a text
// that reads as the same campaign and writes back to itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QByteArrayView>

#include "campaign/campaign_file.h"

namespace {

void Require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const skyloom::Campaign_Reading reading = skyloom::Read_Campaign_Json(input);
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
