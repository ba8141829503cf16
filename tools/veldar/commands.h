#pragma once

#include <QStringList>

// The subcommands of `veldar`; each returns the exit status.
namespace veldar::cli {

// `veldar image show FILE [--json]`, `veldar image diff A B`.
int imageCommand(const QStringList& arguments);
// `veldar backup --port COM1 --units 101,121 --out DIR [--baud N] [--verbose]`.
int backupCommand(const QStringList& arguments);
// `veldar archive csv FILE.mes [--date YYYY-MM-DD]`.
int archiveCommand(const QStringList& arguments);

// One line on standard error; gives `status` back.
int fail(int status, const QString& text);
QString usage();

}  // namespace veldar::cli
