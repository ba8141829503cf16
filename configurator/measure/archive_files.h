#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace veldar {

// The daily measurement archive on disk: one folder per unit and day under the data folder,
// one file per channel, Windows-1251 lines ending in CR LF, every field followed by a TAB.

// "Январь" … "Декабрь" for 1..12.
QString archiveMonthName(int month);
// dataPath/TVR(A)/year/month name/day
QString archiveFolder(const QString& dataPath, int address, const QDate& day);
// The folder's "TVR(A) Измерения по каналу K.mes", channel 1..8.
QString archiveFileName(const QString& dataPath, int address, int channel, const QDate& day);

// The first line of a new file: the 27 column titles and two empty fields.
QByteArray archiveHeaderLine();
// The cells a record stores: every empty cell becomes "-".
QStringList archiveCells(const QStringList& cells);
// One record: the cells (already as `archiveCells` gives them), then "-" twice.
QByteArray archiveRecordLine(const QStringList& cells);

}  // namespace veldar
