// veldar: settings images and units from the command line, on ConfigVELDAR's own codecs
// and link.
#include "commands.h"
#include "exit_status.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veldar"));
    // mid(1) drops the program name; value(0) yields an empty string when no arguments are given.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    // Each subcommand receives the arguments after its own name, and its result becomes the exit
    // status.
    if (command == QLatin1String("image")) return veldar::cli::imageCommand(arguments.mid(1));
    if (command == QLatin1String("backup")) return veldar::cli::backupCommand(arguments.mid(1));
    if (command == QLatin1String("archive")) return veldar::cli::archiveCommand(arguments.mid(1));
    // Help goes to stdout and counts as success.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        QTextStream(stdout) << veldar::cli::usage();
        return veldar::cli::kSuccess;
    }
    // Any other word, including unknown options, exits with kBadArguments and a hint to run help.
    return veldar::cli::fail(
        veldar::cli::kBadArguments,
        command.isEmpty() ? QStringLiteral("a command is needed (veldar --help)")
                          : QStringLiteral("no command \"%1\" (veldar --help)").arg(command));
}
