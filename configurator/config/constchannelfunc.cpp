/*
 * Maps a channel's 84-byte constants block to the 25 rows of the sensor page and back. The table
 * kFields gives each of the 42 values its width, sign, row and divisor in block order, and the
 * conversions walk it so that byte offsets come from summing widths. Value 2 packs the regime code
 * (high byte) and the liquid code (low byte); it is handled apart from the table through the
 * regime and liquid lookups. The regime table also gives the rows each known regime hides, which
 * drives where the rows stand.
 */
#include "constchannelfunc.h"

#include "platform/text/numbers.h"

#include <initializer_list>

namespace veldar {
namespace {

// A value with no row passes from the base untouched when encoding.
constexpr int kNoRow = -1;

const std::array<const char*, kConstantRows> kCaptions{
    "Адрес датчика",
    "Время ожидания ответа",
    "Режим работы",
    "Состав газа",
    "V0, 100% объема, литры",
    "L0, уровень при 100% объема, мм",
    "X, расстояние от конца электрода до дна, мм",
    "T01, парамерт платы",
    "CK1, парамерт платы",
    "L1, длина электрода, мм",
    "CD, емкость электрода в нуле, пФ",
    "Kd, параметр плотности СУГ",
    "CL, настройка максимума, пФ/дм",
    "K1, параметр расчета диэл. проницаемости жидкости",
    "dP, фильтрация показаний датчика давления",
    "kP, коэффициент пересчета давления",
    "dU, подстройка нуля датчика давления",
    "TC, коррекция инструментальных погрешностей",
    "TS, коэффициент температурной коррекции плотности",
    "K, коррекция плотности",
    "Уставка максимальное даваление, амт",
    "Уставка минимум, мм",
    "Уставка максимум, мм",
    "Уставка аварийный максимум, мм",
    "Уставка пар, кг/м3",
};

constexpr int kRegimeValue = 2;
constexpr int kMixedRows = 21;  // rows 21..24 stay as they were under an unknown regime

// One value of the block: its width, how it is read back, and the row that shows it
// (value × 1/divisor).
struct Field {
    // 1, 2 or 3 bytes, high byte first in the block.
    int bytes;
    // Read back as a 16-bit two's-complement number, so 0xFFFE gives -2.
    bool isSigned;
    int row;
    // The row shows value/divisor: CK1 (divisor 10) stored as 125 shows 12.5.
    int divisor;
};

constexpr Field plain(int row) { return {2, false, row, 1}; }
constexpr Field scaled(int row, int divisor) { return {2, false, row, divisor}; }
// Hidden values are 2-byte and unsigned, and they are kept from the base.
constexpr Field hidden() { return {2, false, kNoRow, 1}; }

// The index of an entry is the index of its value, and the entries run in block order.
constexpr std::array<Field, kChannelConstantsValues> kFields{{
    {1, false, 0, 1},        // 0 sensor address
    plain(1),                // 1 answer time
    hidden(),                // 2 regime and liquid, rows 2 and 3 by text
    {3, false, 4, 1},        // 3 V0
    plain(5),                // 4 L0
    plain(6),                // 5 X
    plain(7),                // 6 T01
    hidden(),                // 7
    hidden(),                // 8
    scaled(8, 10),           // 9 CK1
    hidden(),                // 10
    hidden(),                // 11
    plain(9),                // 12 L1
    hidden(),                // 13
    hidden(),                // 14
    scaled(10, 10),          // 15 CD
    hidden(),                // 16
    hidden(),                // 17
    scaled(11, 1000),        // 18 Kd
    scaled(12, 1000),        // 19 CL
    hidden(),                // 20
    hidden(),                // 21
    scaled(13, 10000),       // 22 K1
    hidden(),                // 23
    hidden(),                // 24
    hidden(),                // 25
    hidden(),                // 26
    scaled(14, 1000),        // 27 dP
    scaled(15, 1000),        // 28 kP
    {2, true, 16, 1},        // 29 dU
    hidden(),                // 30
    hidden(),                // 31
    scaled(17, 1000),        // 32 TC
    {2, true, 18, 1000},     // 33 TS
    {2, true, kNoRow, 1},    // 34
    {2, true, 19, 10000},    // 35 K
    {2, true, kNoRow, 1},    // 36
    scaled(20, 10),          // 37 pressure setpoint
    plain(21),               // 38 minimum
    plain(22),               // 39 maximum
    plain(23),               // 40 alarm maximum
    plain(24),               // 41 vapour
}};

constexpr int blockBytes() {
    int n = 0;
    for (const Field& f : kFields) n += f.bytes;
    return n;
}
// The widths must add up to the block size, or the offsets of the later values would shift.
static_assert(blockBytes() == kChannelConstantsBytes);

// Bit n stands for row n; the 25 rows fit in 32 bits. For example, {3, 4} gives 0x18.
constexpr std::uint32_t rowMask(std::initializer_list<int> rows) {
    std::uint32_t mask = 0;
    for (int row : rows) mask |= 1u << row;
    return mask;
}

struct Regime {
    std::uint8_t code;
    const char* text;
    std::uint32_t hiddenRows;
};

// Codes outside this table show as the unknown regime.
const Regime kRegimes[] = {
    {kRegimeWeight, "Одноэлектродный датчик VLK-2R", rowMask({11, 13, 14, 15, 16, 20, 24})},
    {kRegimeWeightAndPressure, "Одноэлектродный датчик VLK-2R с датчиком давления", rowMask({11, 13, 24})},
    {kRegimeDensityMeter, "Плотномер", rowMask({3, 4, 5, 6, 9, 12, 14, 15, 16, 18, 19, 20, 21, 22, 23})},
};

// Whole-text match only; any other text, the unknown text included, gives nullptr.
const Regime* regimeOf(const QString& text) {
    for (const Regime& r : kRegimes)
        if (text == QString::fromUtf8(r.text)) return &r;
    return nullptr;
}

std::int64_t readField(const QByteArray& bytes, int offset, const Field& f) {
    std::uint32_t raw = 0;
    // Bytes are assembled high first, so the 3-byte V0 as 01 00 00 reads 65536.
    for (int i = 0; i < f.bytes; ++i) raw = raw << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    if (f.isSigned) return static_cast<std::int16_t>(raw);
    return raw;
}

}  // namespace

// Only the low bytes of each value are written: dU = -2 becomes FF FE.
QByteArray serialiseChannelConstants(const ChannelConstants& constants) {
    QByteArray out;
    out.reserve(kChannelConstantsBytes);
    for (std::size_t v = 0; v < kFields.size(); ++v) {
        const auto value = static_cast<std::uint64_t>(constants.values[v]);
        for (int shift = 8 * (kFields[v].bytes - 1); shift >= 0; shift -= 8)
            out.append(static_cast<char>(value >> shift & 0xFF));
    }
    return out;
}

std::optional<ChannelConstants> parseChannelConstants(const QByteArray& bytes) {
    if (bytes.size() < kChannelConstantsBytes) return std::nullopt;
    ChannelConstants constants;
    int offset = 0;
    for (std::size_t v = 0; v < kFields.size(); ++v) {
        constants.values[v] = readField(bytes, offset, kFields[v]);
        offset += kFields[v].bytes;
    }
    return constants;
}

EncodedConstants encodeChannelConstants(const ConstantRowTexts& rows, QChar separator, const QByteArray& base) {
    // A missing or short base gives all zeros, so the hidden values and both codes start at 0.
    ChannelConstants constants = parseChannelConstants(base).value_or(ChannelConstants{});
    for (std::size_t v = 0; v < kFields.size(); ++v) {
        const Field& f = kFields[v];
        if (f.row == kNoRow) continue;
        const QString& text = rows[static_cast<std::size_t>(f.row)];
        // Divisor-1 rows go through truncatedDecimal, and the scaled rows go through scaledDecimal
        // with the field's divisor.
        const auto value = f.divisor == 1 ? platform::text::truncatedDecimal(text, separator)
                                          : platform::text::scaledDecimal(text, f.divisor, separator);
        // The rows are met in increasing order, so badRow is the lowest bad row; rows 2 and 3 are
        // not checked here.
        if (!value) return EncodedConstants{{}, f.row};
        constants.values[v] = *value;
    }
    // A code the page has no text for shows as unknown and stays what it was.
    const auto was = static_cast<std::uint16_t>(constants.values[kRegimeValue]);
    const auto wasRegime = static_cast<std::uint8_t>(was >> 8);
    const auto wasLiquid = static_cast<std::uint8_t>(was & 0xFF);
    // Unknown text gives 0. The base code is kept only when the row shows the unknown text and the
    // base code also maps to it, so an unrecognised code from the unit survives a round trip,
    // while a named regime replaces it.
    std::uint8_t regime = regimeCode(rows[kRegimeRow]);
    if (regime == 0 && rows[kRegimeRow] == kUnknownRegimeText && regimeText(wasRegime) == kUnknownRegimeText)
        regime = wasRegime;
    // The same rule holds for the liquid, with codes 1..kLiquidTypes.
    std::uint8_t liquid = liquidCode(rows[kLiquidRow]);
    if (liquid == 0 && rows[kLiquidRow] == kUnknownLiquidText && liquidText(wasLiquid) == kUnknownLiquidText)
        liquid = wasLiquid;
    // A density meter carries no liquid byte: regime 0x91 with liquid 3 gives 0x9103, and the
    // density meter gives 0x0900.
    constants.values[kRegimeValue] = regime == kRegimeDensityMeter ? regime << 8 : regime << 8 | liquid;
    return EncodedConstants{serialiseChannelConstants(constants), -1};
}

std::optional<ConstantRowTexts> decodeChannelConstants(const QByteArray& bytes, QChar separator) {
    const auto constants = parseChannelConstants(bytes);
    if (!constants) return std::nullopt;
    ConstantRowTexts rows;
    for (std::size_t v = 0; v < kFields.size(); ++v) {
        const Field& f = kFields[v];
        if (f.row == kNoRow) continue;
        const std::int64_t value = constants->values[v];
        rows[static_cast<std::size_t>(f.row)] =
            f.divisor == 1 ? QString::number(value)
                           : platform::text::formatGeneral(static_cast<double>(value) / f.divisor, 15, separator);
    }
    const auto both = static_cast<std::uint16_t>(constants->values[kRegimeValue]);
    rows[kRegimeRow] = regimeText(static_cast<std::uint8_t>(both >> 8));
    rows[kLiquidRow] = liquidText(static_cast<std::uint8_t>(both & 0xFF));
    return rows;
}

QString constantRowCaption(int row) {
    if (row < 0 || row >= kConstantRows) return {};
    return QString::fromUtf8(kCaptions[static_cast<std::size_t>(row)]);
}

QList<int> valuesWithoutRow() {
    QList<int> values;
    for (std::size_t v = 0; v < kFields.size(); ++v)
        if (kFields[v].row == kNoRow && static_cast<int>(v) != kRegimeValue) values << static_cast<int>(v);
    return values;
}

QStringList regimeTexts() {
    QStringList texts;
    for (const Regime& r : kRegimes) texts.append(QString::fromUtf8(r.text));
    return texts;
}

QString regimeText(std::uint8_t code) {
    for (const Regime& r : kRegimes)
        if (r.code == code) return QString::fromUtf8(r.text);
    // Code 0 and any code not in kRegimes land here.
    return kUnknownRegimeText;
}

std::uint8_t regimeCode(const QString& text) {
    const Regime* r = regimeOf(text);
    return r ? r->code : 0;
}

QString liquidText(std::uint8_t code) {
    // Code n names kLiquidNames[n-1]; 0 and codes above the table are unknown.
    if (code < 1 || code > kLiquidTypes) return kUnknownLiquidText;
    return kLiquidNames[code - 1];
}

std::uint8_t liquidCode(const QString& text) {
    for (int i = 0; i < kLiquidTypes; ++i)
        if (text == kLiquidNames[static_cast<std::size_t>(i)]) return static_cast<std::uint8_t>(i + 1);
    return 0;
}

RowPlaces allRowsShown() {
    RowPlaces places;
    for (int row = 0; row < kConstantRows; ++row) places[static_cast<std::size_t>(row)] = {true, rowTop(row)};
    return places;
}

RowPlaces rowPlacesForRegime(const QString& regime, const RowPlaces& current) {
    RowPlaces places = current;
    const Regime* r = regimeOf(regime);
    if (!r) {
        // Rows 21..24 keep their current visibility and top.
        for (int row = 0; row < kMixedRows; ++row) places[static_cast<std::size_t>(row)] = {true, rowTop(row)};
        return places;
    }
    // For a known regime, the shown rows take consecutive slots. Under the weight regime, rows
    // 0..10 take tops 13..253, row 11 hides, and row 12 takes slot 11 (top 277).
    int place = 0;
    for (int row = 0; row < kConstantRows; ++row) {
        RowPlace& p = places[static_cast<std::size_t>(row)];
        p.shown = (r->hiddenRows >> row & 1u) == 0;
        // Hidden rows keep the top they had in current.
        if (p.shown) p.top = rowTop(place++);
    }
    return places;
}

}  // namespace veldar
