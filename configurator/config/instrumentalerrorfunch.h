#pragma once

#include "table_faults.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// `Instrumentalerrorfunch`: a channel's instrumental error table between the 128-byte block
// the unit and the settings image hold (a count byte N, N rows of a signed temperature byte
// and an unsigned 16-bit error in hundredths of a picofarad, 0xFF after them) and the texts
// of its grid and its text file.
namespace veldar {

inline constexpr int kInstrumentalMaxRows = 42;
inline constexpr int kInstrumentalRowBytes = 3;

// One row as the grid shows it: the temperature, then the error.
using InstrumentalTexts = QList<QStringList>;

// The titles of the temperature and error columns.
QStringList instrumentalHeaders();

// Why a row cannot go to the unit; each has its message.
enum class InstrumentalFault { Temperature, Error };
QString instrumentalFaultMessage(InstrumentalFault fault);

struct EncodedInstrumentalTable {
    QByteArray block;  // 128 bytes; empty when a row is refused
    int badRow = -1;   // the refused row (0-based)
    std::optional<InstrumentalFault> fault;
};

// The block of the rows (at most 42). A temperature must be a whole number from -128 to 127,
// an error a number from 0 to 655,35 in the locale's decimal notation (× 100, rounded to 15
// significant digits, cut toward zero).
EncodedInstrumentalTable encodeInstrumentalTable(const InstrumentalTexts& rows, QChar separator);
// The significant digits of an error as the grid shows it, and as many as it can have.
inline constexpr int kShownErrorDigits = 3;
inline constexpr int kExactErrorDigits = 5;

// The rows a block holds: none when its count is above 42 or the block is shorter than its
// rows. The error shows with `errorDigits` significant digits (3: 1234 hundredths as 12,3).
InstrumentalTexts decodeInstrumentalTable(const QByteArray& block, QChar separator,
                                          int errorDigits = kShownErrorDigits);

// The count and the rows, as they travel and are signed: 3·N + 1 bytes of a file block (a
// count above 42 travels as an empty table).
QByteArray instrumentalLineBlock(const QByteArray& fileBlock);
// The table a read answer carries after its channel byte, or nullopt when its count is above
// 42 or it is shorter than its rows.
std::optional<QByteArray> instrumentalAnswerTable(const QByteArray& answerData);

// The text file: one line per row, temperature TAB error.
QStringList instrumentalTextLines(const InstrumentalTexts& rows);
// The rows of a file's first 42 lines (comma or point as the decimal mark); a line that is
// not a whole number, a TAB and a number is refused with its number.
std::variant<InstrumentalTexts, LineFault> parseInstrumentalText(const QStringList& lines, QChar separator);
// "instrumental_error_table_tvr_101_channel_3.txt" for unit 101, channel 3.
QString instrumentalFileName(int address, int channel);

}  // namespace veldar
