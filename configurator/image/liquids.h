#pragma once

#include <QString>

#include <array>

// The liquid types a unit knows, in the order of their codes (1..13), of the density tables'
// columns and of the KP coefficients.
namespace veldar {

inline constexpr int kLiquidTypes = 13;

inline const std::array<QString, kLiquidTypes> kLiquidNames = {
    QStringLiteral("Пропан"),   QStringLiteral("Смесь 90"), QStringLiteral("Смесь 80"), QStringLiteral("Смесь 70"),
    QStringLiteral("Смесь 60"), QStringLiteral("Смесь 50"), QStringLiteral("Смесь 40"), QStringLiteral("Смесь 30"),
    QStringLiteral("Смесь 20"), QStringLiteral("Смесь 10"), QStringLiteral("Бутан"),    QStringLiteral("ББФ"),
    QStringLiteral("ШФЛУ"),
};

}  // namespace veldar
