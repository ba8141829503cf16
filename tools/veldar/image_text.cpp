/*
 * Renders printed blocks for the show and diff commands. blocksText gives each block a title line
 * and then its fields, padded into aligned columns. blocksJson gives the same blocks as one
 * indented JSON document under the file name. imageDifferences pairs blocks by position, skips
 * pairs whose bytes are identical, and reports each changed field value. When no field value
 * differs, it falls back to the runs of differing bytes.
 */
#include "image_text.h"

#include "field_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace veldar::cli {
namespace {

// kIndent starts every field row, and kGap separates adjacent columns.
const QString kIndent = QStringLiteral("  ");
const QString kGap = QStringLiteral("  ");
// Stands for a field that is present in only one of the two images.
const QString kNone = QStringLiteral("(none)");

// Block size comes from the bytes actually held, e.g. "== relay outputs (offset 12, 64 bytes)".
QString title(const PrintedBlock& block) {
    return QStringLiteral("== %1 (offset %2, %3 bytes)")
        .arg(block.name)
        .arg(block.offset)
        .arg(block.bytes.size());
}

// Each column as wide as its widest cell, so that a table reads as one.
QStringList alignedRows(const QList<QStringList>& rows) {
    // widths grows as longer rows appear, so rows of unequal length are fine; a column's width
    // counts only the rows that reach it.
    QList<int> widths;
    for (const QStringList& row : rows)
        for (int c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths.append(0);
            widths[c] = std::max(widths[c], static_cast<int>(row[c].size()));
        }
    QStringList lines;
    for (const QStringList& row : rows) {
        QString line = kIndent;
        for (int c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c]) + kGap : row[c];
        lines << line;
    }
    return lines;
}

QStringList fieldLines(const PrintedBlock& block) {
    if (block.fields.isEmpty()) return {kIndent + QStringLiteral("(no rows)")};
    QList<QStringList> rows;
    // The header row starts with an empty cell so that the column titles sit above the values, not
    // above the names column.
    if (!block.columns.isEmpty()) rows.append(QStringList{QString()} + block.columns);
    for (const BlockField& field : block.fields)
        rows.append(QStringList{field.name} + field.values);
    return alignedRows(rows);
}

// The end iterator must belong to the same list as field; values are joined with " | ".
QString joined(const QList<BlockField>::const_iterator& field, const QList<BlockField>& fields) {
    return field == fields.end() ? kNone : field->values.join(QStringLiteral(" | "));
}

QList<BlockField>::const_iterator findField(const QList<BlockField>& fields, const QString& name) {
    return std::find_if(fields.begin(), fields.end(),
                        [&](const BlockField& f) { return f.name == name; });
}

// Names keep the order of before, then add fields that appear only in after, so both removed and
// added fields are reported.
QStringList fieldDifferences(const PrintedBlock& before, const PrintedBlock& after) {
    QStringList names;
    for (const BlockField& f : before.fields) names << f.name;
    for (const BlockField& f : after.fields)
        if (!names.contains(f.name)) names << f.name;
    QStringList lines;
    for (const QString& name : names) {
        // findField returns the first match only, so when a name is repeated only its first
        // entries are compared.
        const auto old = findField(before.fields, name);
        const auto now = findField(after.fields, name);
        const QString where = before.name + QStringLiteral(": ") + name;
        const bool both = old != before.fields.end() && now != after.fields.end();
        if (both && old->values == now->values) continue;
        // The per-column report uses before's column titles and applies only when both value lists
        // have exactly that many entries.
        if (both && !before.columns.isEmpty() && old->values.size() == before.columns.size() &&
            now->values.size() == before.columns.size()) {
            for (int c = 0; c < before.columns.size(); ++c)
                if (old->values[c] != now->values[c])
                    lines << where + QStringLiteral(": ") + before.columns[c] +
                                 QStringLiteral(": ") + old->values[c] + QStringLiteral(" -> ") +
                                 now->values[c];
            continue;
        }
        // Otherwise the whole row is reported, e.g. "relay outputs: РЕЛЕ 1: a | b -> (none)" when
        // the field is gone from after.
        lines << where + QStringLiteral(": ") + joined(old, before.fields) +
                     QStringLiteral(" -> ") + joined(now, after.fields);
    }
    return lines;
}

// The runs of bytes that differ, for a block whose fields all read the same.
QStringList byteDifferences(const PrintedBlock& before, const PrintedBlock& after) {
    QStringList lines;
    // Only the common length is compared; bytes past the end of the shorter block are never
    // reported.
    const int size = static_cast<int>(std::min(before.bytes.size(), after.bytes.size()));
    for (int i = 0; i < size;) {
        if (before.bytes[i] == after.bytes[i]) {
            ++i;
            continue;
        }
        int end = i;
        while (end < size && before.bytes[end] != after.bytes[end]) ++end;
        // Offsets are relative to the block and the end is inclusive; if bytes 4, 5 and 6 differ,
        // the line reads "+4..+6".
        lines << before.name + QStringLiteral(": bytes +%1..+%2: ").arg(i).arg(end - 1) +
                     hexBytes(before.bytes.mid(i, end - i)) + QStringLiteral(" -> ") +
                     hexBytes(after.bytes.mid(i, end - i));
        i = end;
    }
    return lines;
}

}  // namespace

QString blocksText(const QList<PrintedBlock>& blocks) {
    QStringList lines;
    for (const PrintedBlock& block : blocks) lines << title(block) << fieldLines(block);
    // A newline ends the last line too; an empty block list gives just "\n".
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray blocksJson(const QString& file, const QList<PrintedBlock>& blocks) {
    QJsonArray list;
    for (const PrintedBlock& block : blocks) {
        QJsonObject b{{QStringLiteral("name"), block.name},
                      {QStringLiteral("offset"), block.offset},
                      {QStringLiteral("size"), static_cast<int>(block.bytes.size())}};
        if (!block.columns.isEmpty())
            b.insert(QStringLiteral("columns"), QJsonArray::fromStringList(block.columns));
        QJsonArray fields;
        for (const BlockField& field : block.fields) {
            QJsonObject f{{QStringLiteral("name"), field.name}};
            // A lone value in a block without columns becomes a scalar "value"; every other case
            // is written as a "values" array.
            if (block.columns.isEmpty() && field.values.size() == 1)
                f.insert(QStringLiteral("value"), field.values.first());
            else
                f.insert(QStringLiteral("values"), QJsonArray::fromStringList(field.values));
            fields.append(f);
        }
        b.insert(QStringLiteral("fields"), fields);
        list.append(b);
    }
    const QJsonObject root{{QStringLiteral("file"), file}, {QStringLiteral("blocks"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QStringList imageDifferences(const QList<PrintedBlock>& before, const QList<PrintedBlock>& after) {
    QStringList lines;
    // Blocks are paired by index, and blocks beyond the shorter list are ignored.
    for (int i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i].bytes == after[i].bytes) continue;
        QStringList block = fieldDifferences(before[i], after[i]);
        // Bytes differ but every field reads the same, so the changed bytes must lie where no
        // field looks.
        if (block.isEmpty()) block = byteDifferences(before[i], after[i]);
        lines << block;
    }
    return lines;
}

}  // namespace veldar::cli
