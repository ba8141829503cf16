// The regime and liquid dialogs of the sensor page, clicked as the operator clicks them.
#include "configurator/support/units_app.h"
#include "support/widgets.h"

#include "configurator/app/mainform.h"
#include "configurator/app/sensor_page.h"
#include "configurator/app/settings.h"
#include "configurator/config/constant_rows.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// Tree path to a channel's sensor page under unit 101.
QStringList sensorNode(int channel) {
    return {QStringLiteral("TVR (101)"), QStringLiteral("Измерительные каналы"),
            QStringLiteral("Канал %1").arg(channel), QStringLiteral("Датчик VLK")};
}

// The sensor page of channel 1 opened from the default settings image file, offline so that
// nothing but the file is involved. Channel 2 of the file has no regime.
class ConstantDialogs : public ::testing::Test {
protected:
    // Clears byte 3 of channel 2's constants block in the image; the tests below read that as no
    // regime. The offline setting keeps the line out, so the page is fed from the file alone.
    void SetUp() override {
        QByteArray file = builtInDefaultSettings();
        file[image::constantsOffset(2) + 3] = char(0x00);
        app.putSettingsFile(101, file);
        app.setSetting(Settings::kOffline, QStringLiteral("Y"));
        app.startConnected();
        app.choose(sensorNode(1));
    }

    // The rows of the page now shown; this is only valid while a sensor page is current.
    ConstantRows& rows() { return *app.page<veldar::SensorPage>().constantRows(); }
    QWidget* regimeDialog() { return app.window(QStringLiteral("TfrmSetSensorRegime")); }
    QWidget* liquidDialog() { return app.window(QStringLiteral("TfrmSetLiquidType")); }
    // Also false when the dialog has no radio button of that name.
    bool checked(QWidget* dialog, const QString& button) {
        auto* rb = testsupport::find<QRadioButton>(dialog, button);
        return rb && rb->isChecked();
    }
    // Rows whose label is hidden, in ascending order. The layout tests compare the list as a
    // whole.
    std::vector<int> hiddenRows() {
        std::vector<int> hidden;
        for (int row = 0; row < kConstantRows; ++row)
            if (rows().label(row)->isHidden()) hidden.push_back(row);
        return hidden;
    }

    unitstest::UnitsApp app;
};

}  // namespace

// The default regime hides rows 11, 13 and 24.
TEST_F(ConstantDialogs, ChoosingTheDensityMeterHidesFifteenRowsAndStacksTheRest) {
    EXPECT_EQ(hiddenRows(), (std::vector<int>{11, 13, 24}));
    testsupport::click(rows().edit(kRegimeRow));
    ASSERT_TRUE(regimeDialog()->isVisible());
    EXPECT_TRUE(checked(regimeDialog(), QStringLiteral("rbWeightAndPressureSensor")));
    app.click(QStringLiteral("rbPlotnomer"), regimeDialog());
    app.click(QStringLiteral("btnOk"), regimeDialog());
    EXPECT_FALSE(regimeDialog()->isVisible());
    EXPECT_EQ(rows().edit(kRegimeRow)->text(), QStringLiteral("Плотномер"));
    EXPECT_EQ(hiddenRows(), (std::vector<int>{3, 4, 5, 6, 9, 12, 14, 15, 16, 18, 19, 20, 21, 22, 23}));
    // Visible rows are stacked at 13 + 24 * slot. With rows 3..6 hidden, row 7 takes slot 3, so y
    // = 85. Row 24 has nine visible rows above it (0, 1, 2, 7, 8, 10, 11, 13, 17), so it takes
    // slot 9, at y = 229.
    EXPECT_EQ(rows().label(7)->y(), 13 + 24 * 3);
    EXPECT_EQ(rows().edit(24)->geometry(), QRect(363, 13 + 24 * 9, 100, 21));
    // Only the page changed: nothing went to the line.
    EXPECT_TRUE(app.wire().written().isEmpty());
}

// The weight sensor regime is set first, so rbWeightSensor is the dialog's last checked button.
TEST_F(ConstantDialogs, ARowWithoutAKnownRegimeLeavesTheButtonsAsTheyWereLastTime) {
    testsupport::click(rows().edit(kRegimeRow));
    app.click(QStringLiteral("rbWeightSensor"), regimeDialog());
    app.click(QStringLiteral("btnOk"), regimeDialog());
    EXPECT_EQ(hiddenRows(), (std::vector<int>{11, 13, 14, 15, 16, 20, 24}));
    app.choose(sensorNode(2));
    // Channel 2's cleared regime byte shows as undetermined. Opening the dialog then leaves the
    // earlier choice checked.
    EXPECT_EQ(rows().edit(kRegimeRow)->text(), QStringLiteral("Режим работы неопределен"));
    testsupport::click(rows().edit(kRegimeRow));
    EXPECT_TRUE(checked(regimeDialog(), QStringLiteral("rbWeightSensor")));
    // "ОК" puts the checked regime in and lays the rows out for it.
    app.click(QStringLiteral("btnOk"), regimeDialog());
    EXPECT_EQ(rows().edit(kRegimeRow)->text(), QStringLiteral("Одноэлектродный датчик VLK-2R"));
    EXPECT_EQ(hiddenRows(), (std::vector<int>{11, 13, 14, 15, 16, 20, 24}));
}

// With the default file, rbPropan100 is checked when the dialog opens.
TEST_F(ConstantDialogs, TheLiquidDialogPutsTheCheckedLiquidIntoItsRowAndLeavesTheLayout) {
    testsupport::click(rows().edit(kLiquidRow));
    ASSERT_TRUE(liquidDialog()->isVisible());
    EXPECT_TRUE(checked(liquidDialog(), QStringLiteral("rbPropan100")));
    app.click(QStringLiteral("rbButan"), liquidDialog());
    app.click(QStringLiteral("btnOK"), liquidDialog());
    EXPECT_FALSE(liquidDialog()->isVisible());
    EXPECT_EQ(rows().edit(kLiquidRow)->text(), QStringLiteral("Бутан"));
    // A liquid change keeps the default layout.
    EXPECT_EQ(hiddenRows(), (std::vector<int>{11, 13, 24}));
    // Reopening the dialog shows rbButan checked and rbPropan100 unchecked.
    testsupport::click(rows().edit(kLiquidRow));
    EXPECT_TRUE(checked(liquidDialog(), QStringLiteral("rbButan")));
    EXPECT_FALSE(checked(liquidDialog(), QStringLiteral("rbPropan100")));
    EXPECT_TRUE(app.wire().written().isEmpty());
}

TEST_F(ConstantDialogs, RegimeAndLiquidRowsTakeNoTyping) {
    // The window is activated so that keyboard focus and key clicks reach the edit.
    app.main().activateWindow();
    rows().edit(kRegimeRow)->setFocus();
    QTest::keyClicks(rows().edit(kRegimeRow), "x");
    EXPECT_EQ(rows().edit(kRegimeRow)->text(), QStringLiteral("Одноэлектродный датчик VLK-2R с датчиком давления"));
}
