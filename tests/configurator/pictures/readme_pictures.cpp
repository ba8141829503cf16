// The README's pictures of ConfigVELDAR, taken from the real main window driven as the page
// tests drive it: the sensor page's trend on a day's archive and the calibration page's curve.
// scripts/pictures.sh runs it; VELDAR_PICTURES names the folder the PNG files go to.
#include "configurator/support/grid_helpers.h"
#include "configurator/support/page_app.h"
#include "support/widgets.h"

#include "configurator/app/mainform.h"
#include "configurator/app/tartab_page.h"
#include "configurator/config/calibration_rows.h"
#include "configurator/config/calibration_tab.h"
#include "configurator/config/numeric_grid.h"
#include "configurator/image/image_layout.h"
#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"

#include <QDir>
#include <QTabWidget>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>

using namespace veldar;
using pagetest::PageApp;

namespace {

const QDateTime kNow{QDate(2026, 12, 13), QTime(16, 20, 0)};
constexpr int kChannel = 3;

QString picturesFolder() { return qEnvironmentVariable("VELDAR_PICTURES"); }

void save(QWidget& window, const QString& name) {
    window.resize(1280, 800);
    testsupport::processEvents();
    const QString file = QDir(picturesFolder()).filePath(name);
    ASSERT_TRUE(window.grab().save(file, "PNG")) << file.toStdString();
}

// A winter day of a tank: seven temperature points from the bottom up, the lower ones
// following the air less, a record every ten seconds until now.
QByteArray temperatureDay() {
    QByteArray bytes = archiveHeaderLine();
    const int until = QTime(0, 0).secsTo(kNow.time());
    for (int s = 0; s < until; s += 10) {
        QStringList cells{QTime(0, 0).addSecs(s).toString(QStringLiteral("HH:mm:ss")), QStringLiteral("7")};
        for (int column = 2; column < kMeasurementColumns; ++column) cells << QStringLiteral("-");
        const double air = -6 + 5 * std::sin((s / 3600.0 - 9) * M_PI / 12);
        for (int point = 0; point < 7; ++point) {
            const double follows = 0.15 + 0.12 * point;
            const double t = 4 + follows * air + 0.05 * std::sin(s / 97.0 + point);
            cells[13 + point] = QString::number(t, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
        }
        bytes += archiveRecordLine(archiveCells(cells));
    }
    return bytes;
}

}  // namespace

TEST(ReadmePictures, TheSensorPageTrendOnADaysArchive) {
    ASSERT_FALSE(picturesFolder().isEmpty()) << "VELDAR_PICTURES names the folder for the pictures";
    PageApp app;
    app.setClock(kNow);
    app.useDataFolder();
    app.putArchive(kChannel, kNow.date(), temperatureDay());
    app.startOnLine();
    app.setUnitBlock(image::constantsOffset(kChannel), QByteArray(1, char(7)));
    app.dialogs().setStrict(false);
    app.open(pagetest::sensorNode(kChannel));
    app.click(QStringLiteral("rbShowTemperature"));
    save(app.main(), QStringLiteral("trend.png"));
}

TEST(ReadmePictures, TheCalibrationPageCurveWithAFallingRowMarked) {
    ASSERT_FALSE(picturesFolder().isEmpty()) << "VELDAR_PICTURES names the folder for the pictures";
    PageApp app;
    app.setClock(kNow);
    app.startOnLine();
    app.dialogs().setStrict(false);
    app.open({QStringLiteral("Измерительные каналы"), QStringLiteral("Канал 3"), QStringLiteral("Градуировочная таблица")});
    NumericGrid& grid = app.page<TarTabPage>().mainTable().grid();
    gridtest::editCell(&grid, 40, kValueColumn, QStringLiteral("1500"));
    grid.scrollToItem(grid.item(40, 0));
    save(app.main(), QStringLiteral("calibration.png"));
}
