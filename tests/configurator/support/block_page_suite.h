#pragma once

// What every page on the shared block exchange does alike, written once: a page joins with
// its case and one INSTANTIATE_TEST_SUITE_P line, and its test program links the object
// library block_page_suite.

#include "page_app.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace pagetest {

struct BlockPageCase {
    std::string name;
    // The page's node below the unit's node, and the OK boxes opening it shows.
    QStringList node;
    QStringList openBoxes;
    // Brings the block's part of the page to the front once it is open (unset: it is there).
    std::function<void(PageApp&)> showBlock;

    QString writeButton;
    QString readButton;
    QString signatureButton;
    int writeCommand = 0;

    // Where the block lies in the file, and the part of it the unit holds and signs.
    int fileOffset = 0;
    int fileSize = 0;
    std::function<QByteArray(const QByteArray& fileBlock)> onLine;
    // A kept read leaves 0xFF after the unit's part instead of what the file held there.
    bool fillsAfterLine = false;

    QString writeQuestion;
    QString readQuestion;  // empty: the read asks nothing
    QString writtenMessage;
    QString receivedMessage;
    QString keepQuestion;

    // A block for the unit unlike the default one, as the unit holds it; it carries bytes the
    // page has no field for.
    QByteArray otherBlock;
    // Changes one field the page shows, as a user does.
    std::function<void(PageApp&)> editField;

    // How to make tvr-sim refuse the write, and what the user is told then.
    std::function<void(tvrsim::Unit&)> refuse;
    QString refusalMessage;
};

class BlockPage : public ::testing::TestWithParam<BlockPageCase> {};

// For the test names and the failure messages.
std::string blockPageName(const ::testing::TestParamInfo<BlockPageCase>& info);
void PrintTo(const BlockPageCase& c, std::ostream* os);

}  // namespace pagetest
