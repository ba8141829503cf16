/*
 * Keeps measurement rows as one text plus a vector of offsets where each row starts.
 * fromArchiveText indexes an archive file's text in one pass, and append adds a row at the end
 * without moving the others. rowText, cell and cells return slices of that text, and a cell is
 * found by walking TAB separators from the start of its row.
 */
#include "measurement_rows.h"

namespace veldar {
namespace {

const QChar kTab = QLatin1Char('\t');
const QChar kLf = QLatin1Char('\n');

}  // namespace

MeasurementRows MeasurementRows::fromArchiveText(QString text) {
    MeasurementRows rows;
    // The first line is skipped as a header, so a text with no line end at all yields no rows.
    qsizetype at = text.indexOf(kLf);
    if (at < 0) return rows;
    ++at;
    // Each line end after `at` closes a row that began at `at`; for "h\na\tb\t\nc" one row starts
    // at 2, and "c" is left out.
    for (qsizetype end = text.indexOf(kLf, at); end >= 0; end = text.indexOf(kLf, at)) {
        rows.starts_.push_back(at);
        at = end + 1;
    }
    // Cutting off the unterminated tail makes the last row end at text_.size(), which is what
    // rowText assumes.
    text.truncate(at);
    rows.text_ = std::move(text);
    return rows;
}

QStringView MeasurementRows::rowText(int row) const {
    const auto index = static_cast<std::size_t>(row);
    const qsizetype start = starts_[index];
    // The last row runs to the end of the text, and every other row runs to the start of the next.
    qsizetype end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
    while (end > start && (text_[end - 1] == kLf || text_[end - 1] == QLatin1Char('\r'))) --end;
    return QStringView(text_).mid(start, end - start);
}

QStringView MeasurementRows::cell(int row, int column) const {
    if (row < 0 || row >= size() || column < 0) return {};
    QStringView rest = rowText(row);
    // A row with fewer TABs than `column` has no such cell and yields an empty view.
    for (int c = 0; c < column; ++c) {
        const qsizetype tab = rest.indexOf(kTab);
        if (tab < 0) return {};
        rest = rest.mid(tab + 1);
    }
    const qsizetype tab = rest.indexOf(kTab);
    // Every stored cell is followed by a TAB, so the cell ends there; with no TAB, the rest of the
    // row is taken.
    return tab < 0 ? rest : rest.left(tab);
}

QStringList MeasurementRows::cells(int row, int columns) const {
    QStringList out;
    out.reserve(columns);
    for (int c = 0; c < columns; ++c) out << cell(row, c).toString();
    return out;
}

void MeasurementRows::append(const QStringList& cells) {
    // The start is recorded before the text grows, so it points at the new row's first character.
    starts_.push_back(text_.size());
    for (const QString& cell : cells) {
        text_ += cell;
        text_ += kTab;
    }
    text_ += kLf;
}

void MeasurementRows::clear() {
    text_.clear();
    starts_.clear();
}

}  // namespace veldar
