// Finding units on the line against tvr-sim: the search with and without notification,
// cancelling it, and detecting the address of the one unit on the line.
#include "configurator/support/units_app.h"

#include "configurator/app/mainform.h"
#include "configurator/app/progressbar.h"
#include "configurator/protocol/searchtvrprogress.h"
#include "configurator/protocol/searchtvrsettings.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using unitstest::UnitsApp;

namespace {

// The product is 209,700 ms, used as a generous wait for reading one unit's whole image.
constexpr int kWholeImageMs = 233 * 900;
const QString kFinished = QStringLiteral("Поиск завершен.");

struct Search {
    // Each address in `files` gets a settings file before start, so that unit is already in the
    // project. Choosing the empty path opens the root page, which carries the search button.
    explicit Search(const std::vector<int>& units, const std::vector<int>& files = {}) {
        for (const int f : files) app.putSettingsFile(f);
        app.startWithUnits(units);
        app.choose({});
        app.click(QStringLiteral("btnSearchDevicesTVR"));
        settings = &app.program().searchSettings();
        EXPECT_TRUE(settings->isVisible());
    }
    // `notify` clicks the check box once, so the result depends on the box's state when the dialog
    // opens. Each test builds a fresh `Search`, so each test starts from that same state.
    void start(int first, int last, bool notify) {
        app.choose(QStringLiteral("cbStartSearchAdr"), QString::number(first), settings);
        app.choose(QStringLiteral("cbStopSearchAdr"), QString::number(last), settings);
        if (notify) app.click(QStringLiteral("chkShowTVRFind"), settings);
        app.click(QStringLiteral("btnStartSearch"), settings);
    }
    // The progress window comes from the program each time; `Search` keeps no pointer to it.
    veldar::TfrmSearchTVRProgress& progress() { return app.program().searchProgress(); }

    UnitsApp app;
    veldar::TfrmSearchTVRSettings* settings = nullptr;
};

}  // namespace

TEST(Search, ANewUnitBetweenTwoSilentAddressesIsAddedAndReadWithoutAsking) {
    Search s({121});
    // 29824 bytes of 0x5A give a memory that no default file matches, so the saved file can only
    // come from the read.
    const QByteArray memory = QByteArray(29824, '\x5A');
    ASSERT_TRUE(s.app.unit(121).setMemory(memory));
    s.start(120, 122, false);
    EXPECT_FALSE(s.settings->isVisible());
    EXPECT_TRUE(s.progress().isVisible());
    // Addresses 120..122 give a range of 3. The position starts at 1 for the first address.
    EXPECT_EQ(s.progress().range(), 3);
    EXPECT_EQ(s.progress().position(), 1);
    EXPECT_FALSE(s.app.windowReleased());

    s.app.advance(1000);
    // After 1000 ms, silent 120 has been given up and 121 has already been asked once.
    EXPECT_EQ(s.app.sent(120, 50), 1);
    EXPECT_EQ(s.app.sent(121, 50), 1);
    EXPECT_EQ(s.progress().position(), 2);
    s.app.advance(1500);
    // With notification off, 121's answer adds its node and starts the read without a question.
    EXPECT_EQ(s.app.unitCaptions(), QStringList{QStringLiteral("TVR (121)")});
    veldar::TfrmProgressBar& reading = s.app.program().progressBar();
    EXPECT_TRUE(reading.isVisible());
    EXPECT_EQ(reading.windowTitle(), QStringLiteral("Чтение настроек TVR"));
    EXPECT_EQ(reading.range(), 124);

    s.app.expectBox(kFinished);
    // The whole-image wait plus 2000 ms covers the read and the probe of silent 122, after which
    // the search finishes.
    s.app.advance(kWholeImageMs + 2000);
    EXPECT_EQ(s.app.settingsFileContent(121), memory);
    EXPECT_EQ(s.app.sent(122, 50), 1);
    EXPECT_EQ(s.progress().position(), 3);
    EXPECT_EQ(s.app.lastBox().icon, platform::Icon::Information);
    EXPECT_FALSE(s.progress().isVisible());
    EXPECT_FALSE(reading.isVisible());
    EXPECT_TRUE(s.app.windowReleased());
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("Получены все настройки")), 0) << "the search goes on instead";
    // The search stops after the last address, 122, so 123 is never asked.
    EXPECT_EQ(s.app.sent(123, 50), 0);
}

TEST(Search, CancelEndsTheSearchAtTheNextSilentAddress) {
    Search s({});
    s.start(120, 130, false);
    // Cancel at 1500 ms, while 121's probe is still waiting for its answer.
    s.app.advance(1500);
    s.app.click(QStringLiteral("btnCancelSearch"), &s.progress());
    // The window stays open until that silent probe ends; cancelling takes effect only there.
    EXPECT_TRUE(s.progress().isVisible());
    s.app.expectBox(QStringLiteral("Поиск прерван пользователем."));
    s.app.advance(1000);
    EXPECT_EQ(s.app.sent(121, 50), 1);
    EXPECT_EQ(s.app.sent(122, 50), 0);
    EXPECT_FALSE(s.progress().isVisible());
    EXPECT_TRUE(s.app.windowReleased());
    // A further 5000 ms shows that the search does not resume with 122.
    s.app.advance(5000);
    EXPECT_EQ(s.app.sent(122, 50), 0);
}

TEST(Search, CancelBeforeAUnitAnswersEndsTheSearchWithThatAnswer) {
    Search s({121});
    s.start(121, 125, false);
    // Cancel goes in before 121 can answer its probe.
    s.app.click(QStringLiteral("btnCancelSearch"), &s.progress());
    s.app.expectBox(QStringLiteral("Поиск прерван пользователем."));
    s.app.advance(3000);
    // A read request (command 87 with a zero byte) would follow an answer during a search. A zero
    // count means the answer ended the search instead.
    EXPECT_EQ(s.app.sent(121, 87, QByteArray(1, '\0')), 0);
    EXPECT_EQ(s.app.sent(122, 50), 0);
    EXPECT_FALSE(s.progress().isVisible());
    EXPECT_TRUE(s.app.windowReleased());
}

TEST(Search, CancelWhileAUnitIsReadEndsTheSearchWhenTheReadIsDone) {
    Search s({120, 121});
    s.start(120, 121, false);
    // By 3000 ms, 120 has answered and its read has begun, as the visible reading bar shows.
    s.app.advance(3000);
    ASSERT_TRUE(s.app.program().progressBar().isVisible());
    s.app.click(QStringLiteral("btnCancelSearch"), &s.progress());
    s.app.expectBox(QStringLiteral("Поиск прерван пользователем."));
    s.app.advance(kWholeImageMs);
    // The read of 120 runs to its end and is saved before the cancel takes effect; 121 is then
    // never asked.
    EXPECT_TRUE(s.app.hasSettingsFile(120));
    EXPECT_EQ(s.app.sent(121, 50), 0);
    EXPECT_FALSE(s.progress().isVisible());
    EXPECT_TRUE(s.app.windowReleased());
}

TEST(Search, AFoundUnitWhoseReadIsGivenUpEndsTheSearch) {
    Search s({121, 122});
    s.start(121, 122, false);
    // Losing three answers in a row makes the read of 121 give up after its third request.
    s.app.units({}).faults().dropNextAnswers(3);  // the three asks for the first image page
    s.app.expectBox(QStringLiteral("СTVRй приема по RS. Проверьте линию связи и повторите попытку."));
    s.app.advance(10000);
    // Three read requests for the first page show the retry count before the give-up.
    EXPECT_EQ(s.app.sent(121, 87, QByteArray(1, '\0')), 3);
    EXPECT_FALSE(s.progress().isVisible());
    EXPECT_FALSE(s.app.program().progressBar().isVisible());
    EXPECT_TRUE(s.app.windowReleased());
    // The give-up ends the whole search, so 122 is never asked and no partial file is kept for
    // 121.
    EXPECT_EQ(s.app.sent(122, 50), 0);
    EXPECT_FALSE(s.app.hasSettingsFile(121));
}

TEST(Search, AKnownUnitIsOfferedForReadingEvenWithoutNotification) {
    Search s({121}, {121});
    const QByteArray before = s.app.settingsFileContent(121);
    // The simulated memory differs from the file, so the file's unchanged content shows that No
    // skipped the read.
    s.app.unit(121).setMemory(QByteArray(29824, '\x01'));
    s.app.answerBox(QStringLiteral("TVR с адресом 121 уже присутствует в списке. Прочитать его настройки?"),
                    platform::Answer::No);
    s.app.expectBox(kFinished);
    s.start(121, 121, false);
    s.app.advance(2000);
    // The Information icon is checked on the next-to-last box shown, not on the last one.
    EXPECT_EQ(s.app.dialogs().shown().at(s.app.dialogs().shown().size() - 2).icon, platform::Icon::Information);
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tЗавершен поиск устройств TVR.")), 1);
    EXPECT_EQ(s.app.unitCaptions(), QStringList{QStringLiteral("TVR (121)")});
    EXPECT_EQ(s.app.settingsFileContent(121), before);
    EXPECT_TRUE(s.app.windowReleased());
    EXPECT_FALSE(s.progress().isVisible());
}

TEST(Search, WithNotificationEachNewUnitIsAskedForAndTheOperatorMayStopAfterARead) {
    Search s({121, 122});
    // All three answers are registered before the search runs, because each box appears during the
    // single advance that follows.
    s.app.answerBox(QStringLiteral("Найден TVR с адресом121. Прочитать его настройки?"), platform::Answer::Yes);
    s.app.expectBox(QStringLiteral("Настройки считаны и сохранены в файл."));
    s.app.answerBox(QStringLiteral("Продолжить поиск устройств?"), platform::Answer::No);
    s.start(121, 122, true);
    s.app.advance(kWholeImageMs + 2000);
    EXPECT_TRUE(s.app.hasSettingsFile(121));
    // No to continuing stops the search right after 121's read, so 122 is never asked.
    EXPECT_EQ(s.app.sent(122, 50), 0);
    EXPECT_FALSE(s.progress().isVisible());
    EXPECT_TRUE(s.app.windowReleased());
}

TEST(Search, AUnitFoundButNotReadHasANodeOnly) {
    Search s({121});
    // No to reading still keeps the found unit, as a node with no file behind it.
    s.app.answerBox(QStringLiteral("Найден TVR с адресом121. Прочитать его настройки?"), platform::Answer::No);
    s.app.expectBox(kFinished);
    s.start(121, 121, true);
    s.app.advance(2000);
    EXPECT_EQ(s.app.unitCaptions(), QStringList{QStringLiteral("TVR (121)")});
    EXPECT_FALSE(s.app.hasSettingsFile(121));
}

TEST(Search, AFirstAddressAboveTheLastRaisesTheLast) {
    Search s({});
    // Last is set to 150 first, so choosing 200 as first puts first above last.
    s.app.choose(QStringLiteral("cbStopSearchAdr"), QStringLiteral("150"), s.settings);
    s.app.choose(QStringLiteral("cbStartSearchAdr"), QStringLiteral("200"), s.settings);
    // Choosing a first address above the last raises the last to match it: 200.
    EXPECT_EQ(s.settings->lastAddress(), 200);
    s.app.choose(QStringLiteral("cbStopSearchAdr"), QStringLiteral("120"), s.settings);
    // Lowering the last below the first is undone, and it stays at 200.
    EXPECT_EQ(s.settings->lastAddress(), 200);
    EXPECT_EQ(s.settings->firstAddress(), 200);
    // A last address above the first is taken as chosen.
    s.app.choose(QStringLiteral("cbStopSearchAdr"), QStringLiteral("255"), s.settings);
    EXPECT_EQ(s.settings->lastAddress(), 255);
}

TEST(Detection, TheOneUnitOnTheLineTellsItsAddress) {
    UnitsApp app;
    app.startWithUnits({130});
    // The root page holds the detection button.
    app.choose({});
    app.answerBox(QStringLiteral("На линии связи должен быть подключент только один блок TVR.\n\rПродолжить?"),
                  platform::Answer::Yes);
    app.expectBox(QStringLiteral("Обнаружен TVR с адресом 130"));
    app.click(QStringLiteral("btnCheckTVRAddress"));
    // The probe goes to address 0 as soon as the click is handled, before any time passes.
    EXPECT_EQ(app.sent(0, 50), 1);
    app.advance(1000);
    EXPECT_EQ(app.lastBox().icon, platform::Icon::Information);
    // Detection only reports the address; it adds no node for 130.
    EXPECT_TRUE(app.unitCaptions().isEmpty());
    EXPECT_TRUE(app.windowReleased());
}
