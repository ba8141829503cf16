// The rules of the live data: CMD52 answers of both layouts and every status, and the
// columns each display mode shows.
#include "configurator/measure/live_data.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace veldar;

namespace {

// The decoder is given unit 121 and channel index 2; any answer naming another unit or channel is
// ignored.
constexpr int kUnit = 121;
constexpr int kChannelIndex = 2;
const QTime kPcTime(14, 5, 9);
const QChar kComma = QLatin1Char(',');

// A frame is the unit's address, command 52, the data and a final zero byte.
QByteArray frame(const QByteArray& data, int address = kUnit) {
    return QByteArray(1, char(address)) + char(52) + data + char(0);
}

// The first three data bytes are the sensor address (5, which is shown as "5"), the status and the
// channel index.
QByteArray head(int status, int channelIndex = kChannelIndex) {
    return QByteArray::fromHex("05") + char(status) + char(channelIndex);
}

// A full answer's 60 data bytes with a value in every field, the temperatures signed.
QByteArray fullData(int status) {
    // The data is the three-byte head followed by 57 field bytes, 60 in all, so the whole frame is
    // 63 bytes; adding the unit's three time bytes gives 66.
    QByteArray d = head(status) + QByteArray::fromHex(
        "AAAAAA"            // 3-5 ignored
        "3039" "0065" "0000" "03E8"  // level 12345, abs. pressure 101, pressure 0, volume 1000
        "01E240" "12D687"   // volume m3 123456, liquid mass 1234567
        "FFFF" "1450" "00A3" // vapour mass 65535, densities 5200 and 163
        "0640" "03EE"       // permittivities 1600 and 1006
        "FF9C" "007D" "0000" "8000" "7FFF" "0001" "FFFF"  // T1..T7
        "4E20" "0F4240" "04" // period 20000, ADC 1 1000000, medium 4
        "1388" "04B0" "0C30" // CS1 5000, CS2 1200, CS3 3120
        "FFFF" "10E1");     // 56-57 ignored, ADC 2 4321
    return d;
}

// The cells fullData should give after time and sensor, in column order. For example level 12345
// shows as "1234,5", absolute pressure 101 as "1,01" and volume 1000 as "100".
const QStringList kValues = {
    QStringLiteral("1234,5"), QStringLiteral("1,01"),     QStringLiteral("0"),      QStringLiteral("100"),
    QStringLiteral("123,46"), QStringLiteral("1234,567"), QStringLiteral("65,535"), QStringLiteral("520"),
    QStringLiteral("16,3"),   QStringLiteral("1,6"),      QStringLiteral("1,006"),  QStringLiteral("-10"),
    QStringLiteral("12,5"),   QStringLiteral("0"),        QStringLiteral("-3276,8"), QStringLiteral("3276,7"),
    QStringLiteral("0,1"),    QStringLiteral("-0,1"),     QStringLiteral("20000"),  QStringLiteral("1000000"),
    QStringLiteral("4"),      QStringLiteral("50"),       QStringLiteral("120"),    QStringLiteral("31,2"),
    QStringLiteral("4321")};

// Decodes with a fixed PC time of 14:05:09 and a comma as the decimal separator, the same for
// every case.
LiveAnswer decode(const QByteArray& f) { return decodeLiveData(f, kUnit, kChannelIndex, kPcTime, kComma); }

// Builds n cells that each hold "-".
QStringList dashes(int n) { return QStringList(n, QStringLiteral("-")); }

}  // namespace

// The unit's time is read in reverse byte order, so 07 08 09 gives "09:08:07". A 63-byte frame
// carries no time and falls back to the PC time. Status 3 keeps every value but marks the sensor
// as "5 (Ош. 3)"; in 0xF3 only the low bits count, so it is read as status 3.
TEST(LiveData, FullAnswersFillEveryColumnAndTakeTheUnitsTimeOnlyFromSixtySixBytes) {
    struct Case {
        const char* what;
        QByteArray frame;
        QString time;
        QString sensor;
    };
    const std::vector<Case> cases = {
        {"63 bytes: PC time", frame(fullData(0)), QStringLiteral("14:05:09"), QStringLiteral("5")},
        {"66 bytes: the unit's time", frame(fullData(0) + QByteArray::fromHex("070809")), QStringLiteral("09:08:07"),
         QStringLiteral("5")},
        {"status 3 shows and keeps the values", frame(fullData(3)), QStringLiteral("14:05:09"),
         QStringLiteral("5 (Ош. 3)")},
        {"reserved status bits are ignored", frame(fullData(0xF3)), QStringLiteral("14:05:09"),
         QStringLiteral("5 (Ош. 3)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LiveAnswer a = decode(c.frame);
        EXPECT_EQ(a.kind, LiveKind::Values);
        EXPECT_EQ(a.cells, QStringList({c.time, c.sensor}) + kValues);
    }
}

TEST(LiveData, NumbersTakeTheUsersDecimalSeparator) {
    // The separator is a parameter, so a point gives "1234.5". A whole number such as "-10" has no
    // separator to change.
    const LiveAnswer a = decodeLiveData(frame(fullData(0)), kUnit, kChannelIndex, kPcTime, QLatin1Char('.'));
    EXPECT_EQ(a.cells[2], QStringLiteral("1234.5"));
    EXPECT_EQ(a.cells[13], QStringLiteral("-10"));
}

// Status 1 means waiting and gives no cells. Status 2 gives time, the marked sensor and 25 dashes,
// taking the unit's time (01 02 03 gives "03:02:01") when it is sent. Status 4 shows "-" as the
// time even when a time was sent. Statuses 5 and 15 show nothing, and 0x21 is read as 1.
TEST(LiveData, StatusAnswersTellTheStateWithOrWithoutTheUnitsTime) {
    const QByteArray unitTime = QByteArray::fromHex("010203");
    struct Case {
        const char* what;
        QByteArray frame;
        LiveKind kind;
        QStringList cells;
    };
    const std::vector<Case> cases = {
        {"1 waits for the sensor", frame(head(1)), LiveKind::Waiting, {}},
        {"1 with the unit's time", frame(head(1) + unitTime), LiveKind::Waiting, {}},
        {"reserved bits over 1", frame(head(0x21)), LiveKind::Waiting, {}},
        {"2 without time: PC time", frame(head(2)), LiveKind::NoSignal,
         QStringList({QStringLiteral("14:05:09"), QStringLiteral("5 (Ош. 2)")}) + dashes(25)},
        {"2 with the unit's time", frame(head(2) + unitTime), LiveKind::NoSignal,
         QStringList({QStringLiteral("03:02:01"), QStringLiteral("5 (Ош. 2)")}) + dashes(25)},
        {"4 not polled", frame(head(4) + unitTime), LiveKind::NotPolled,
         QStringList({QStringLiteral("-"), QStringLiteral("5 (Ош. 4)")}) + dashes(25)},
        {"5 shows nothing", frame(head(5)), LiveKind::Silent, {}},
        {"15 shows nothing", frame(head(15) + unitTime), LiveKind::Silent, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LiveAnswer a = decode(c.frame);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.cells, c.cells);
    }
}

// Each status allows only certain frame lengths: a full answer must be 63 or 66 bytes, and a
// status answer 6 or 9. Anything else, like 64 or 7 bytes, a head with no channel byte, or an
// empty frame, is ignored the same way as another unit (122) or another channel (3).
TEST(LiveData, AnswersForAnotherUnitOrChannelOrOfALengthTheirStatusHasNotAreIgnored) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"another unit", frame(fullData(0), 122)},
        {"another channel", frame(head(0, 3) + fullData(0).mid(3))},
        {"full answer of 64 bytes", frame(fullData(0) + char(1))},
        {"full answer cut short", frame(fullData(0).left(40))},
        {"full status in a short answer", frame(head(0))},
        {"short answer of 7 bytes", frame(head(1) + char(1))},
        {"too short for a channel", frame(QByteArray::fromHex("0501"))},
        {"empty", QByteArray()},
    };
    for (const auto& [what, f] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(decode(f).kind, LiveKind::Ignored);
    }
}

// Columns run from 0, the time, to 26, "АЦП 2"; the temperatures T1..T7 take columns 13 to 19.
TEST(LiveData, HeadersAreTheTwentySevenColumns) {
    const QStringList& h = measurementHeaders();
    ASSERT_EQ(h.size(), kMeasurementColumns);
    EXPECT_EQ(h.first(), QStringLiteral("Время"));
    EXPECT_EQ(h[3], QStringLiteral("Абс. давление, атм"));
    EXPECT_EQ(h[13], QStringLiteral("T1"));
    EXPECT_EQ(h[19], QStringLiteral("T7"));
    EXPECT_EQ(h[23], QStringLiteral("СS1"));
    EXPECT_EQ(h.last(), QStringLiteral("АЦП 2"));
}

// Every mode includes columns 0 and 1, time and sensor; only the columns after them differ from
// mode to mode.
TEST(LiveData, EachDisplayModeShowsItsColumnsBesidesTimeAndSensor) {
    const std::vector<std::pair<DisplayMode, std::vector<int>>> cases = {
        {DisplayMode::CD, {0, 1, 2, 5, 7, 8, 20, 23, 24, 25}},
        {DisplayMode::Temperature, {0, 1, 13, 14, 15, 16, 17, 18, 19}},
        {DisplayMode::All, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
        {DisplayMode::VolumeWeightDensity, {0, 1, 6, 7, 8, 9, 10, 11, 12}},
        {DisplayMode::Pressure, {0, 1, 4, 21}},
    };
    for (const auto& [mode, columns] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<int> shown;
        for (int c = 0; c < kMeasurementColumns; ++c)
            if (shownColumns(mode).test(static_cast<std::size_t>(c))) shown.push_back(c);
        EXPECT_EQ(shown, columns);
    }
}
