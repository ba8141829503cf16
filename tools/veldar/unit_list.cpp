/*
 * Parses a comma-separated list of unit addresses in the given order. It stops at the first bad
 * item with a message, for an item that is not an integer, is outside 100 to 255, or is repeated.
 */
#include "unit_list.h"

namespace veldar::cli {
namespace {
constexpr int kLowestAddress = 100;
constexpr int kHighestAddress = 255;
}  // namespace

std::variant<QList<int>, QString> parseUnitList(const QString& text) {
    QList<int> units;
    // Empty text splits into one empty item that fails toInt, so "" and a trailing comma are
    // refused.
    for (const QString& item : text.split(QLatin1Char(','))) {
        bool ok = false;
        // Trimming allows spaces around the commas.
        const int address = item.trimmed().toInt(&ok);
        if (!ok) return QStringLiteral("\"%1\" is not a unit address").arg(item.trimmed());
        if (address < kLowestAddress || address > kHighestAddress)
            return QStringLiteral("unit %1 is outside the addresses %2 to %3")
                .arg(address)
                .arg(kLowestAddress)
                .arg(kHighestAddress);
        if (units.contains(address)) return QStringLiteral("unit %1 is listed twice").arg(address);
        units << address;
    }
    return units;
}

}  // namespace veldar::cli
