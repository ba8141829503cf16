// Nothing a user must read is cut off: Burnet's window, its about box and its advanced dialog
// for each layout of fuse and lock controls, at the size they open with, show their labels
// and buttons whole.
#include "support/burnet_under_test.h"
#include "support/isp_bench.h"

#include "programmer/app/aboutdlg.h"
#include "programmer/app/advanceddlg.h"
#include "programmer/app/programmerdlg.h"

#include "support/cut_texts.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::string lines(const QStringList& cut) { return cut.join(QLatin1Char('\n')).toStdString(); }

}  // namespace

TEST(ReadableTexts, TheMainWindowAndTheAboutBoxShowTheirTextsWhole) {
    burnettest::BurnetUnderTest burnet;
    ASSERT_TRUE(burnet.start());
    testsupport::processEvents();
    EXPECT_TRUE(testsupport::cutTexts(&burnet.window()).isEmpty()) << lines(testsupport::cutTexts(&burnet.window()));

    burnet::CAboutDlg about;
    about.show();
    testsupport::processEvents();
    EXPECT_TRUE(testsupport::cutTexts(&about).isEmpty()) << lines(testsupport::cutTexts(&about));
}

TEST(ReadableTexts, TheAdvancedDialogShowsItsTextsWholeForEveryLayout) {
    struct Case {
        const char* row;
        std::uint8_t paramVersion;
    };
    // An ATmega with fuses and boot lock bits, an older ATmega, a tiny, an 8051, an AT90S.
    for (const Case& c : {Case{"ATmega16", 1}, Case{"ATmega161", 0}, Case{"ATtiny11", 0}, Case{"AT89S53", 0},
                          Case{"AT90S8515", 1}}) {
        SCOPED_TRACE(c.row);
        burnettest::Bench bench("m16");
        ASSERT_TRUE(bench.find());
        burnet::CAdvancedDlg dialog(bench.io, burnettest::row(c.row), c.paramVersion);
        dialog.show();
        testsupport::processEvents();
        EXPECT_TRUE(testsupport::cutTexts(&dialog).isEmpty()) << lines(testsupport::cutTexts(&dialog));
    }
}
