#pragma once

#include "table_faults.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace platform {
class Dialogs;
}

namespace veldar {

// A file dialog of the table pages: its name and its filter as the program writes it
// ("description|mask").
struct TableFileDialog {
    QString name;
    QString filter;
    // The filter in the dialog service's syntax: "description (mask)".
    QString dialogFilter() const;
};

inline const TableFileDialog SaveTarTabDialog{QStringLiteral("SaveTarTabDialog"),
                                              QStringLiteral("Градуировочная таблица в текстовом формате |*.txt")};
inline const TableFileDialog OpenTarTabDialog{QStringLiteral("OpenTarTabDialog"),
                                              QStringLiteral("Таблица в текстовом формате |*.txt")};

// The text files the table pages save and load: Windows-1251 lines ended by CR LF, chosen in
// `SaveTarTabDialog` and `OpenTarTabDialog`. Every box has the caption "VELDAR".
class TableTextFiles {
public:
    // Takes the file's lines whole, or names the line it cannot read and takes nothing.
    using Take = std::function<std::optional<LineFault>(const QStringList& lines)>;

    TableTextFiles(platform::Dialogs& dialogs, QWidget* dialogParent);

    // The save dialog proposes `proposedName`; ".txt" is appended to a chosen name that does
    // not end so (case counts); a file of that name is replaced only after "Файл уже
    // существует. Перезаписать его?"; the file is replaced whole, never left half-written;
    // then "Таблица сохранена в файл " + name. False when the user stops or the file cannot
    // be written (the user has been told).
    bool save(const QString& proposedName, const QStringList& lines);

    // The open dialog; the file's lines (CR LF or LF) go to `take`, then "Таблица загружена
    // из файла " + name. A file that cannot be read, or a line `take` refuses, is reported
    // with the file's name (and the line's number) and nothing is taken. False then, and when
    // the user cancels.
    bool open(const Take& take);

    // The lines as they are written: Windows-1251, each ended by CR LF.
    static QByteArray fileText(const QStringList& lines);
    // The lines of a file's bytes; a last line without its end counts, an empty end does not.
    static QStringList lines(const QByteArray& fileText);

private:
    void error(const QString& text) const;

    platform::Dialogs& dialogs_;
    QWidget* dialogParent_;
};

}  // namespace veldar
