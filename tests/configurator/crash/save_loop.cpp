// Saves as fast as it can until it is killed: for each generation an image page of unit 101's
// settings image file, two values of a registry key and a table text file, each through the
// program's own code, going on with the generation the registry holds.
#include "generations.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/folders.h"
#include "configurator/app/settings.h"
#include "configurator/config/table_text_files.h"
#include "configurator/image/readwritesettingsfile.h"

#include "platform/registry/registry.h"
#include "platform/text/locale.h"
#include "platform/timing/clock.h"
#include "platform/ui/scripted_dialogs.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>

using namespace crashtest;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    platform::SystemClock clock;
    platform::ScriptedDialogs dialogs([](const QString& unexpected) {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(unexpected));
    });
    platform::Registry registry(folder + QStringLiteral("/registry"));
    veldar::Settings settings(registry);
    const platform::Locale locale = platform::Locale::russian();
    veldar::EventLog log(clock, locale, dialogs);
    veldar::WorkingFolders folders(settings, log, folder);
    folders.apply(folder + QStringLiteral("/settings"), folder + QStringLiteral("/data"));
    veldar::Readwritesettingsfile files(folders, log, dialogs, clock, nullptr);
    veldar::TableTextFiles tables(dialogs, nullptr);
    const QString table = folder + QLatin1Char('/') + kTableFile;

    // The generation the registry names may have been cut short after it was saved: do it again.
    std::uint32_t g = std::max(1u, registry.readString(kKey, kGenerationValue).value_or(QString()).toUInt());
    for (;; ++g) {
        if (!files.WriteSettingsBlock(kUnit, pageOf(g) * kPageBytes, stamped(g, kPageBytes))) return 1;
        if (!registry.writeString(kKey, kGenerationValue, QString::number(g))) return 1;
        if (!registry.writeBinary(kKey, kPayloadValue, stamped(g, kPayloadBytes))) return 1;
        dialogs.chooseFile(table);
        if (QFile::exists(table))
            dialogs.answer(QStringLiteral("Файл уже существует. Перезаписать его?"), platform::Answer::Yes);
        if (!tables.save(table, tableLines(g))) return 1;
        dialogs.clear();
    }
}
