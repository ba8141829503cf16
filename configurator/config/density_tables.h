#pragma once

#include "densitytabset.h"
#include "paged_transfer.h"
#include "table_text_files.h"

#include <QWidget>

#include <array>

class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace veldar {

class DensityCurves;
class NumericGrid;
class TypedKeys;

inline const QString kEthaneCaption = QStringLiteral("Содержание этана, %");
// The message for an ethane content that cannot be taken.
QString ethaneFaultText(const CellFault& fault, QChar decimalSeparator);

// The lower part of the page "Общие настройки": the tab control `PageControlDensitySettings`
// with the liquid and the vapour density tables and the vapour pressure table computed from
// them, each written to, read from and compared with the unit page by page (CMD56, CMD57,
// CMD58) and saved as a text file; the density tables also load from text files and from
// the built-in defaults. `ProgreesBarWriteDensityTable` under the tabs shows a transfer.
class DensityTables : public QWidget {
    Q_OBJECT
public:
    explicit DensityTables(const PageSurroundings& surroundings, QWidget* parent = nullptr);

    // The liquid and the vapour density tables from the unit's settings image file.
    void load(int address);
    // Rebuilds the pressure table from the vapour table, its row "KP" and the ethane content.
    void ComputeGasPressureTable();

    NumericGrid& grid(TableKind kind) const { return *grids_.at(static_cast<std::size_t>(kind)); }
    QLineEdit& ethaneEdit() const { return *txtEtanVolume; }
    QTabWidget& tabs() const { return *PageControlDensitySettings; }
    // The curves of the liquid or the vapour table.
    const DensityCurves& curves(TableKind kind) const { return *curves_.at(static_cast<std::size_t>(kind)); }
    QWidget& gasPressureTab() const { return *tabGasPressure; }

private:
    QWidget* densityTab(TableKind kind);
    QWidget* pressureTab();
    // "Сохранить в файл", "Сигнатура", "Чтение" and "Запись" of a table.
    QHBoxLayout* unitButtons(TableKind kind);
    QPushButton* button(const QString& text, const char* name);

    void writeToUnitClick(TableKind kind);
    void readFromUnitClick(TableKind kind);
    // Signs the grid's table and asks the unit for its signature.
    void DensityTableSignature(TableKind kind);
    // "Сохранить в файл" and "Загрузить из файла...".
    void WriteDensityText(TableKind kind);
    void ReadDensityText(TableKind kind);
    void loadDefaultClick(TableKind kind, bool extended);
    void tblGasDensityEditingDone();
    void txtEtanVolumeChange(const QString& text);

    void tableWritten(const Answer& last);
    void tableReceived(TableKind kind, const Answer& last, const QByteArray& block);
    // The grid's table as the unit keeps it; nullopt once the user has been told which cell
    // does not fit.
    std::optional<QByteArray> EncodeDensityTable(TableKind kind);
    void DecodeDensityTable(TableKind kind, const QByteArray& block);
    // The kind's block into the unit's settings image file; false when it cannot be written.
    bool SaveDensityTable(int address, TableKind kind, const QByteArray& block);
    bool LoadDensityTable(int address, TableKind kind);
    // The grid changed: its curves follow, and a vapour table changes the pressures too.
    void changed(TableKind kind);
    void drawCurves(TableKind kind);
    std::optional<int> currentUnit() const;
    void message(const QString& text, bool error) const;
    bool ask(const QString& question) const;

    PageSurroundings s_;
    QChar separator_;
    QTabWidget* PageControlDensitySettings;
    QWidget* tabGasPressure;
    std::array<NumericGrid*, kTableKinds> grids_{};
    // Of the liquid and the vapour tables.
    std::array<DensityCurves*, 2> curves_{};
    QLineEdit* txtEtanVolume;
    TypedKeys* ethaneKeys_;
    QProgressBar* ProgreesBarWriteDensityTable;
    PagedTransfer transfer_;
    TableTextFiles files_;
};

}  // namespace veldar
