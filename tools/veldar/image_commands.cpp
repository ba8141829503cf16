/*
 * Runs `veldar image show` and `veldar image diff`, and holds fail() and the usage text the other
 * commands use. Both subcommands reject any argument starting with '-' apart from show's --json.
 * Each file is read with readImageFile, and the first fault stops the command with kFileProblem.
 * show prints the blocks as text or JSON; diff prints the lines imageDifferences returns, and
 * whether there are any sets the exit status.
 */
#include "block_printer.h"
#include "commands.h"
#include "exit_status.h"
#include "image_file.h"
#include "image_text.h"

#include <QTextStream>

namespace veldar::cli {
namespace {

int show(const QStringList& arguments) {
    QStringList files = arguments;
    // --json may stand anywhere and more than once; every copy is removed before the file count is
    // checked.
    const bool json = files.removeAll(QStringLiteral("--json")) > 0;
    for (const QString& a : files)
        if (a.startsWith(QLatin1Char('-')))
            return fail(kBadArguments, QStringLiteral("unknown option %1").arg(a));
    // Exactly one file must remain, e.g. "show a.bin --json" passes but "show a.bin b.bin" does
    // not.
    if (files.size() != 1)
        return fail(kBadArguments, QStringLiteral("usage: veldar image show FILE [--json]"));
    const auto image = readImageFile(files.first());
    if (const auto* fault = std::get_if<ImageFileFault>(&image))
        return fail(kFileProblem, fault->text);
    const QList<PrintedBlock> blocks = printImage(std::get<QByteArray>(image));
    QTextStream out(stdout);
    if (json)
        out << QString::fromUtf8(blocksJson(files.first(), blocks));
    else
        out << blocksText(blocks);
    return kSuccess;
}

int diff(const QStringList& arguments) {
    for (const QString& a : arguments)
        if (a.startsWith(QLatin1Char('-')))
            return fail(kBadArguments, QStringLiteral("unknown option %1").arg(a));
    if (arguments.size() != 2)
        return fail(kBadArguments, QStringLiteral("usage: veldar image diff A B"));
    QList<QList<PrintedBlock>> images;
    // The second file is read only when the first was read without a fault.
    for (const QString& file : arguments) {
        const auto image = readImageFile(file);
        if (const auto* fault = std::get_if<ImageFileFault>(&image))
            return fail(kFileProblem, fault->text);
        images << printImage(std::get<QByteArray>(image));
    }
    const QStringList lines = imageDifferences(images[0], images[1]);
    QTextStream out(stdout);
    for (const QString& line : lines) out << line << '\n';
    // Status 1 when any line differs, 0 when the two images print the same.
    return lines.isEmpty() ? kSuccess : kImagesDiffer;
}

}  // namespace

int imageCommand(const QStringList& arguments) {
    // value(0) is empty when no subcommand is given, which falls through to the usage failure.
    const QString what = arguments.value(0);
    if (what == QLatin1String("show")) return show(arguments.mid(1));
    if (what == QLatin1String("diff")) return diff(arguments.mid(1));
    return fail(kBadArguments,
                QStringLiteral("usage: veldar image show FILE [--json] | veldar image diff A B"));
}

int fail(int status, const QString& text) {
    // Each message goes out with the "veldar: " prefix and a newline; the temporary stream flushes
    // when it is destroyed at the end of the statement.
    QTextStream(stderr) << "veldar: " << text << '\n';
    return status;
}

QString usage() {
    return QStringLiteral(
        "usage:\n"
        "  veldar image show FILE [--json]   print every block of a settings image file\n"
        "  veldar image diff A B             print the fields that differ (status 1 when any)\n"
        "  veldar backup --port COM1 --units 101,121 --out DIR [--baud 9600] [--verbose]\n"
        "                                    read each unit whole into "
        "DIR/TVR<address>_SETTINGS.BIN\n"
        "  veldar archive csv FILE.mes [--date YYYY-MM-DD]\n"
        "                                    write a day of a channel's archive as CSV\n"
        "exit status: 0 done (images equal), 1 images differ, 2 bad arguments,\n"
        "  3 port missing or busy, 4 file unreadable or unwritable, 5 a unit did not answer\n");
}

}  // namespace veldar::cli
