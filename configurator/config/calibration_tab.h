#pragma once

#include "calibration_rows.h"
#include "page_surroundings.h"
#include "table_text_files.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;

namespace veldar {

class CalibrationCurve;
class NumericGrid;
class PagedTransfer;
struct Answer;
struct PagedFamily;

// CMD59 (write page), CMD60 (read page) and CMD61 (signature) for both tables of every
// channel: eleven pages each way, written pages paced by `TimerSendNextCMD59`.
PagedFamily calibrationFamily();

// A tab of the page "Градуировочная таблица": the channel's calibration table ("Основная",
// `TarTable` with `VolMore65535`) or its extended calibration table ("Дополнительная",
// `ExtendedTarTable`). Each moves its table between the grid, the unit's settings image
// file, the unit (through the page's one transfer of CMD59, CMD60 and CMD61) and text files.
class CalibrationTab : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Main, Extended };

    // Takes the answers of the kind's eight table numbers from `transfer`.
    CalibrationTab(Kind kind, const PageSurroundings& surroundings, PagedTransfer& transfer, QWidget* parent = nullptr);

    // The channel's table from the unit's settings image file; the page stays as it was when
    // the file cannot be read.
    bool load(int address, int channel);

    NumericGrid& grid() const { return *grid_; }
    const CalibrationCurve& curve() const { return *curve_; }
    // `VolMore65535` of the main table; none on the extended one.
    QCheckBox* volumeScale() const { return VolMore65535; }

private:
    QWidget* buttons();
    int tableNumber(int channel) const;
    int channelOf(const Answer& answer) const;
    int fileOffset(int channel) const;

    // Button handlers.
    void readTextClick();
    void saveTextClick();
    void writeToUnitClick();
    void readFromUnitClick();
    void signatureClick();

    void written(const Answer& last);
    void received(const Answer& last, const QByteArray& block);

    // The grid's rows; nullopt once the user has been told which cell cannot be taken.
    std::optional<CalibrationRows> gridRows();
    QByteArray encode(const CalibrationRows& rows) const;
    // Shows a block; `scaleFromUnit`: a scale word other than 100 counts as litres, as a read
    // from the unit takes it (from the file an unknown word leaves the scale as it is).
    void show(const QByteArray& block, bool scaleFromUnit);
    void showRows(const CalibrationRows& rows);
    // Redraws the curve and marks the rows whose value falls, from what the grid holds.
    void refreshCurve();
    void markFalling(const std::vector<int>& falling);
    // A table with such rows goes to the unit only when the user says so.
    bool writeDespiteFalling(const CalibrationRows& rows) const;
    void setVolumeScale(bool volMore65535);
    bool volMore65535() const;
    bool save(int address, int channel, const QByteArray& block);
    void message(const QString& text, bool error) const;

    Kind kind_;
    PageSurroundings s_;
    PagedTransfer& transfer_;
    TableTextFiles files_;
    NumericGrid* grid_;
    QCheckBox* VolMore65535 = nullptr;
    CalibrationCurve* curve_;
    std::vector<int> markedRows_;
};

}  // namespace veldar
