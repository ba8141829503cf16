#pragma once

#include "table_faults.h"

#include "configurator/image/liquids.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// `Commonconstbo`: the unit's common settings, between the 32-byte block the unit and the
// settings image hold and the fields of the page "Общие настройки".
namespace veldar {

inline constexpr int kCommonSettingsBytes = 32;
inline constexpr int kModeFlags = 7;
inline constexpr int kScreenLists = 4;
inline constexpr int kScreenParameters = 12;
// The selector of a list with no choice.
inline constexpr int kNoScreenParameter = 15;

// The check boxes of the mode flags, bit 0 first: objectName and caption.
struct ModeFlag {
    const char* name;
    QString caption;
};
inline const std::array<ModeFlag, kModeFlags> kModeFlagBoxes = {{
    {"ActiveReg", QStringLiteral("TVR в активном режиме")},
    {"ChkUseOBEH", QStringLiteral("Выдача данных на индикатор ОВЕН СМИ-1")},
    {"ChkUseCalendar", QStringLiteral("Использовать встроенный календарь")},
    {"ChkUseExtendetGradTable", QStringLiteral("Использовать дополнительную градуировочную таблицу")},
    {"ChkUsePressureSensor", QStringLiteral("Расчет параметров среды с учетом давления")},
    {"ChkAbsolutePressure", QStringLiteral("Выдача относительного давления")},
    {"ChkPowerOffBeforeMeasure", QStringLiteral("Сброс питания датчиков перед измерением")},
}};

// The four lists of the ОВЕН СМИ-1 screens, in the order of their selectors (high nibble
// first), and the parameters each offers.
inline const std::array<const char*, kScreenLists> kScreenListNames = {
    "cbOWENScreen1Value1", "cbOWENScreen1Value2", "cbOWENScreen2Value1", "cbOWENScreen2Value2"};
inline const std::array<QString, kScreenParameters> kScreenParameterNames = {
    QStringLiteral("Уровень, мм"),
    QStringLiteral("Объем жидкости, %"),
    QStringLiteral("Объем жидкости, м3"),
    QStringLiteral("Масса жидкости, т"),
    QStringLiteral("Масса пара, т"),
    QStringLiteral("Суммарная масса, т"),
    QStringLiteral("Плотность жидкости, кг/м3"),
    QStringLiteral("Плотность пара, кг/м3"),
    QStringLiteral("Температура платы"),
    QStringLiteral("Температура жидкости"),
    QStringLiteral("Температура пара"),
    QStringLiteral("Давление пара, атм"),
};

// What the page shows of the block.
struct CommonSettingsFields {
    std::array<bool, kModeFlags> flags{};
    // The chosen item of each list; -1: no choice.
    std::array<int, kScreenLists> screens{-1, -1, -1, -1};
    // KP of the thirteen liquid types (row "KP" of the vapour density grid).
    QStringList kp;
    // Ethane content, per cent.
    QString ethane;
};

struct EncodedCommonSettings {
    QByteArray bytes;  // 32 bytes; empty when a field cannot be taken
    // The field that could not be taken: a KP cell (row 0, column 1..13 of the KP row) or,
    // with `ethane`, the ethane content (row and column 0).
    std::optional<CellFault> fault;
    bool ethane = false;
};

// The block the fields stand for, laid over `base` (the block they were shown from): the
// flag bit 7, byte 1 and a selector the lists cannot show (12..14) stay as `base` has them.
// A KP that is not a whole number from 0 to 65535, or an ethane content that is not a
// number or does not fit its 16 bits (0 to 6553.5 %), is refused.
EncodedCommonSettings encodeCommonSettings(const CommonSettingsFields& fields, QChar separator,
                                           const QByteArray& base = {});
// The fields showing a block; nullopt when it is shorter than 32 bytes.
std::optional<CommonSettingsFields> decodeCommonSettings(const QByteArray& bytes, QChar separator);

}  // namespace veldar
