#pragma once

#include "block_exchange.h"
#include "instrumentalerrorfunch.h"
#include "table_text_files.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

class QPushButton;
class QSpinBox;

namespace veldar {

class NumericGrid;

// The tab "Таблица компенсации инструментальных погрешностей" of the sensor page: a channel's
// instrumental error table in `tblInstrumentalError`, its row count in the spin edit
// `IstrumentalErrorTableRowCount`, written to, read from and compared with the unit (CMD62,
// CMD63, CMD64) and exchanged with text files.
class InstrumentalErrorTab : public QWidget {
    Q_OBJECT
public:
    explicit InstrumentalErrorTab(const PageSurroundings& surroundings, QWidget* parent = nullptr);

    // The channel's table from the unit's settings image file, as the page opens.
    void load(int address, int channel);

    NumericGrid& grid() const { return *tblInstrumentalError; }
    QSpinBox& rowCount() const { return *IstrumentalErrorTableRowCount; }

private:
    void btnInstrumentalErrorTableLoadFromTXTClick();
    void btnInstrumentalErrorTableSaveToTXTClick();
    void btnInstrumentalErrorTableCheckSignClick();
    void btnInstrumentalErrorTableReadFromBOClick();
    void btnInstrumentalErrorTableWriteToBOClick();
    void IstrumentalErrorTableRowCountChange(int rows);
    void tblInstrumentalErrorRowMoved(int from, int to);

    std::optional<QByteArray> EncodeInstrumentalTable();
    void DecodeInstrumentalTable(const QByteArray& block);
    // The rows into the grid, and their count into the spin edit.
    void showRows(const InstrumentalTexts& rows);
    InstrumentalTexts rows() const;

    PageSurroundings s_;
    QChar separator_;
    QSpinBox* IstrumentalErrorTableRowCount;
    NumericGrid* tblInstrumentalError;
    QPushButton* btnInstrumentalErrorTableLoadFromTXT;
    QPushButton* btnInstrumentalErrorTableSaveToTXT;
    QPushButton* btnInstrumentalErrorTableCheckSign;
    QPushButton* btnInstrumentalErrorTableReadFromBO;
    QPushButton* btnInstrumentalErrorTableWriteToBO;
    TableTextFiles files_;
    BlockExchange exchange_;
};

}  // namespace veldar
