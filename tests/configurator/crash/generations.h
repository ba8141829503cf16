#pragma once

// What the save loop writes at each generation, so that the test that kills it can tell a
// file left by one whole save from one left half-way.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace crashtest {

inline const QString kKey = QStringLiteral("SaveLoop");
inline const QString kGenerationValue = QStringLiteral("Generation");
inline const QString kPayloadValue = QStringLiteral("Payload");
inline constexpr int kUnit = 101;
inline constexpr int kPageBytes = 128;
inline constexpr int kPayloadBytes = 3000;
inline const QString kTableFile = QStringLiteral("table.txt");

// A page, a registry value or a text file stamped with its generation: the number first,
// then bytes that follow from it.
inline QByteArray stamped(std::uint32_t generation, int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>(i < 4 ? generation >> (24 - 8 * i) : generation * 31 + static_cast<std::uint32_t>(i));
    return b;
}

inline std::uint32_t stampOf(const QByteArray& b) {
    if (b.size() < 4) return 0;
    std::uint32_t g = 0;
    for (int i = 0; i < 4; ++i) g = (g << 8) | static_cast<std::uint8_t>(b[i]);
    return g;
}

// Generation g writes image page g mod 233.
inline int pageOf(std::uint32_t generation) { return static_cast<int>(generation % 233); }

inline QStringList tableLines(std::uint32_t generation) {
    QStringList lines;
    for (int row = 0; row < 21; ++row) {
        QStringList cells{QString::number(generation)};
        for (int c = 1; c < 14; ++c) cells << QStringLiteral("%1,%2").arg(generation % 1000).arg(row * 14 + c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

}  // namespace crashtest
