/*
 * Writes and reads line files in Windows-1251 with CR LF endings and checks that format on
 * reading. readLines splits only at CR LF and reports a gtest failure for a last line without it
 * or a line holding a lone CR or LF, still returning the lines decoded up to then.
 */
#include "text_files.h"

#include "platform/fs/files.h"
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

namespace texttest {

void writeLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    // Every line, the last included, gets its own CR LF, so an empty list writes an empty file.
    for (const QString& line : lines) bytes += platform::text::toCp1251(line) + "\r\n";
    ASSERT_TRUE(platform::fs::replaceFile(path, bytes)) << path.toStdString();
}

QStringList readLines(const QString& path) {
    QByteArray bytes;
    if (!platform::fs::readFile(path, bytes)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0) {
            ADD_FAILURE() << "the last line of " << path.toStdString() << " does not end CR LF";
            break;
        }
        const QByteArray line = bytes.mid(start, end - start);
        if (line.contains('\n') || line.contains('\r'))
            ADD_FAILURE() << "a line of " << path.toStdString() << " ends otherwise than CR LF";
        lines << platform::text::fromCp1251(line);
        start = end + 2;
    }
    return lines;
}

}  // namespace texttest
