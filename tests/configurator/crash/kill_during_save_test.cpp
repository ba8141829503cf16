// A program killed (SIGKILL) in the middle of its saves leaves every file whole: the settings
// image file, the registry key and the table text file each hold what one complete save
// wrote, and the next run reads them and goes on.
#include "generations.h"

#include "configurator/config/table_text_files.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"
#include "configurator/image/readwritesettingsfile.h"

#include "platform/fs/files.h"
#include "platform/registry/registry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

using namespace crashtest;
namespace image = veldar::image;

namespace {

// Every page of the image holds the default content or the stamp of the last generation
// up to `last` that wrote it; `last` is the newest stamp found.
void expectImageOfOneGeneration(const QByteArray& file) {
    ASSERT_EQ(file.size(), image::kSize);
    const QByteArray& defaults = veldar::builtInDefaultSettings();
    std::uint32_t last = 0;
    for (int page = 0; page < image::kPages; ++page) {
        const QByteArray p = file.mid(page * kPageBytes, kPageBytes);
        if (p != defaults.mid(page * kPageBytes, kPageBytes)) last = std::max(last, stampOf(p));
    }
    for (int page = 0; page < image::kPages; ++page) {
        const QByteArray p = file.mid(page * kPageBytes, kPageBytes);
        const auto offset = static_cast<std::uint32_t>(page);
        const bool written = last >= offset && (offset > 0 || last >= 233);
        if (!written) {
            EXPECT_EQ(p, defaults.mid(page * kPageBytes, kPageBytes)) << "page " << page;
            continue;
        }
        const std::uint32_t expected = last - (last - offset) % 233;
        EXPECT_EQ(p, stamped(expected, kPageBytes)) << "page " << page << ", last generation " << last;
    }
}

}  // namespace

TEST(KillDuringSave, EveryFileLeftIsTheOldOrTheNewVersionAndTheNextRunGoesOn) {
    QTemporaryDir dir;
    std::mt19937 random(20);
    std::uint32_t previous = 0;
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(run);
        QProcess loop;
        loop.start(QStringLiteral(SAVE_LOOP_PATH), {dir.path()});
        ASSERT_TRUE(loop.waitForStarted());
        QThread::msleep(20 + random() % 80);
        ::kill(static_cast<pid_t>(loop.processId()), SIGKILL);
        ASSERT_TRUE(loop.waitForFinished());
        ASSERT_EQ(loop.exitStatus(), QProcess::CrashExit) << loop.readAllStandardError().toStdString();

        platform::Registry registry(dir.path() + QStringLiteral("/registry"));
        const auto generation = registry.readString(kKey, kGenerationValue);
        const auto payload = registry.readBinary(kKey, kPayloadValue);
        EXPECT_TRUE(registry.keptAside().isEmpty());
        if (!generation) continue;  // killed before its first save
        const std::uint32_t g = generation->toUInt();
        EXPECT_GE(g, previous);
        previous = g;
        // The generation is saved before its payload.
        if (payload)
            EXPECT_TRUE(*payload == stamped(g, kPayloadBytes) || *payload == stamped(g - 1, kPayloadBytes))
                << "generation " << g << ", payload of " << stampOf(*payload);
        else
            EXPECT_EQ(g, 1u) << "only the first generation may be killed before its payload";

        QByteArray file;
        ASSERT_TRUE(platform::fs::readFile(veldar::settingsFileName(dir.path() + QStringLiteral("/settings"), kUnit), file));
        expectImageOfOneGeneration(file);
        EXPECT_GE(stampOf(file.mid(pageOf(g) * kPageBytes, kPageBytes)), g) << "the page is saved first";

        QByteArray text;
        if (!platform::fs::readFile(dir.path() + QLatin1Char('/') + kTableFile, text)) {
            EXPECT_EQ(g, 1u) << "only the first generation may be killed before its table";
            continue;
        }
        const QStringList lines = veldar::TableTextFiles::lines(text);
        ASSERT_FALSE(lines.isEmpty());
        const std::uint32_t tableGeneration = lines.first().section(QLatin1Char('\t'), 0, 0).toUInt();
        EXPECT_TRUE(tableGeneration == g || tableGeneration == g - 1) << tableGeneration << " for " << g;
        EXPECT_EQ(lines, tableLines(tableGeneration));
    }
    EXPECT_GT(previous, 0u) << "no run got as far as a save";
}
