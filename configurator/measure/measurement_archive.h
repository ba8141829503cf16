#pragma once

#include "measurement_rows.h"

#include <QStringList>

class QWidget;

namespace platform {
class Clock;
class Dialogs;
}  // namespace platform

namespace veldar {

class EventLog;
class WorkingFolders;

// The daily archive files of the channels under the data folder, dated by the PC clock.
class MeasurementArchive {
public:
    MeasurementArchive(const WorkingFolders& folders, const platform::Clock& clock, EventLog& log,
                       platform::Dialogs& dialogs, QWidget* dialogParent);

    // Appends one record (27 cells, as `archiveCells` gives them) to today's file of the
    // channel, creating folder and file with its title line as needed. A failure is logged
    // and shown; the record is lost and nothing else changes.
    bool AppendArchiveRecord(int address, int channelIndex, const QStringList& cells);
    // Today's records of the channel (1..8); none when there is no file to read.
    MeasurementRows LoadArchiveDay(int address, int channel) const;

private:
    void fail(const QString& logText, const QString& message);

    const WorkingFolders& folders_;
    const platform::Clock& clock_;
    EventLog& log_;
    platform::Dialogs& dialogs_;
    QWidget* dialogParent_;
};

}  // namespace veldar
