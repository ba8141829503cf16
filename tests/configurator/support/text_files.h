#pragma once

// The text files the pages write and read: Windows-1251 text in lines that end CR LF.

#include <QString>
#include <QStringList>

namespace texttest {

// Writes the lines in Windows-1251, each ended by CR LF.
void writeLines(const QString& path, const QStringList& lines);
// The file's lines from Windows-1251; a line that does not end CR LF fails the test.
QStringList readLines(const QString& path);

}  // namespace texttest
