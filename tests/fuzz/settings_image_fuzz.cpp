// A settings image file as the pages read it: a file of any length reads as its first
// 29824 bytes over the default content, and every block of it shows on its page. A block
// shown and stored again unedited is the block it was shown from, so reading a unit and
// writing it back changes nothing; tvr-sim takes the same image as a unit's memory.
#include "fuzz_target.h"

#include "configurator/config/commonconstbo.h"
#include "configurator/config/constchannelfunc.h"
#include "configurator/config/densitytabset.h"
#include "configurator/config/relaysettingsfunc.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include "platform/timing/clock.h"
#include "platform/timing/virtual_scheduler.h"

#include "simulators/tvr/unit.h"

namespace image = veldar::image;

namespace {

const QChar kSeparator = QLatin1Char(',');

void channelConstants(const QByteArray& block) {
    const auto rows = veldar::decodeChannelConstants(block, kSeparator);
    FUZZ_CHECK(rows.has_value());
    const veldar::EncodedConstants again = veldar::encodeChannelConstants(*rows, kSeparator, block);
    FUZZ_CHECK(again.ok());
    // A density meter has no liquid: its liquid type is always stored as 0.
    QByteArray expected = block.left(again.bytes.size());
    if (static_cast<std::uint8_t>(expected[3]) == veldar::kRegimeDensityMeter) expected[4] = 0;
    FUZZ_CHECK(again.bytes == expected);
}

void commonSettings(const QByteArray& block) {
    const auto fields = veldar::decodeCommonSettings(block, kSeparator);
    FUZZ_CHECK(fields.has_value());
    const veldar::EncodedCommonSettings again = veldar::encodeCommonSettings(*fields, kSeparator, block);
    FUZZ_CHECK(!again.fault.has_value());
    FUZZ_CHECK(again.bytes == block.left(veldar::kCommonSettingsBytes));
}

void relays(const QByteArray& block) {
    const auto rows = veldar::decodeRelayRows(block);
    FUZZ_CHECK(rows.has_value());
    FUZZ_CHECK(veldar::encodeRelayRows(*rows, block) == block);
}

// Tables a unit never wrote show no rows; what shows is stored and shows the same again.
void densityTable(veldar::TableKind kind, const QByteArray& block) {
    const veldar::DensityTexts rows = veldar::decodeDensityTable(kind, block, kSeparator);
    FUZZ_CHECK(rows.size() <= 21);
    const veldar::EncodedDensityTable again = veldar::encodeDensityTable(kind, rows, kSeparator);
    if (rows.isEmpty()) return;
    FUZZ_CHECK(!again.fault.has_value());
    FUZZ_CHECK(veldar::decodeDensityTable(kind, again.block, kSeparator) == rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(std::min<std::size_t>(size, image::kSize)));
    file += veldar::builtInDefaultSettings().mid(file.size());
    FUZZ_CHECK(file.size() == image::kSize);

    for (int channel = 0; channel < image::kChannels; ++channel)
        channelConstants(file.mid(image::constantsOffset(channel), image::kBlockSize));
    commonSettings(file.mid(image::kCommonOffset, image::kBlockSize));
    relays(file.mid(image::kRelayOffset, image::kBlockSize));
    densityTable(veldar::TableKind::LiquidDensity, file.mid(image::kLiquidDensityOffset, image::kDensityBlockSize));
    densityTable(veldar::TableKind::VapourDensity, file.mid(image::kVapourDensityOffset, image::kDensityBlockSize));
    densityTable(veldar::TableKind::GasPressure, file.mid(image::kGasPressureOffset, image::kDensityBlockSize));

    platform::VirtualScheduler scheduler;
    const platform::SchedulerClock clock(scheduler, QDateTime(QDate(2012, 3, 5), QTime(14, 7, 9)));
    tvrsim::Unit unit(101, scheduler, clock, file);
    FUZZ_CHECK(unit.memory() == file);
    return 0;
}
