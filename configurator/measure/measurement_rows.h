#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace veldar {

// Rows of measurement cells kept in one text, each row its cells each followed by a TAB and
// a line end, as an archive file holds them: a day's file becomes rows in one pass (86 400
// records a day when polling every second), and a row is appended without touching the
// others. A row shows as many cells as it has; the cells past them are empty.
class MeasurementRows {
public:
    // The records of an archive file's text: every line after the first that ends in a line
    // end. A last line without one was cut short while it was written and is left out.
    static MeasurementRows fromArchiveText(QString text);

    int size() const { return static_cast<int>(starts_.size()); }
    bool empty() const { return starts_.empty(); }
    QStringView cell(int row, int column) const;
    // A row's cells as kept, each followed by a TAB, without the line end.
    QStringView rowText(int row) const;
    QStringList cells(int row, int columns) const;

    void append(const QStringList& cells);
    void clear();

private:
    QString text_;
    std::vector<qsizetype> starts_;
};

}  // namespace veldar
