/*
 * Saves and loads the table pages' text files through the dialog service. `save` asks for a name,
 * adds ".txt", confirms an overwrite and replaces the file with the bytes from `fileText`. `open`
 * reads a chosen file, splits it with `lines` and hands the lines to the caller's `Take`,
 * reporting a refused line by its number. Every failure goes through `error` as an error box with
 * the shared caption, and every success ends in an information box.
 */
#include "table_text_files.h"

#include "platform/fs/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialogs.h"

namespace veldar {
namespace {

const QString kCaption = QStringLiteral("VELDAR");
const QString kSuffix = QStringLiteral(".txt");

}  // namespace

// Only the first '|' splits the filter, and the space before it stays, so "Table |*.txt" becomes
// "Table (*.txt)". A filter without '|' is returned unchanged.
QString TableFileDialog::dialogFilter() const {
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0) return filter;
    return filter.left(bar) + QLatin1Char('(') + filter.mid(bar + 1) + QLatin1Char(')');
}

TableTextFiles::TableTextFiles(platform::Dialogs& dialogs, QWidget* dialogParent)
    : dialogs_(dialogs), dialogParent_(dialogParent) {}

QByteArray TableTextFiles::fileText(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += platform::text::toCp1251(line) + "\r\n";
    return bytes;
}

QStringList TableTextFiles::lines(const QByteArray& fileText) {
    // Splitting on LF alone reads both CR LF and LF files. A file ending in its line end leaves
    // one empty last piece, which is dropped, so "a\r\nb\r\n" and "a\r\nb" both give "a", "b".
    // Empty bytes give an empty list.
    QStringList lines = platform::text::fromCp1251(fileText).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Only one trailing CR is removed from each line: the one a CR LF end leaves.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

bool TableTextFiles::save(const QString& proposedName, const QStringList& lines) {
    const auto chosen = dialogs_.saveFile(dialogParent_, QString(), SaveTarTabDialog.dialogFilter(), proposedName);
    if (!chosen) return false;
    QString name = *chosen;
    // The check is case-sensitive, so a chosen "T.TXT" is written as "T.TXT.txt".
    if (!name.endsWith(kSuffix)) name += kSuffix;
    // The name asked about is the name written, suffix included.
    if (platform::fs::fileExists(name) &&
        dialogs_.message(dialogParent_, kCaption, QStringLiteral("Файл уже существует. Перезаписать его?"),
                         platform::Icon::Information, platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    // `why` receives the file layer's reason, which is appended to the box text.
    QString why;
    if (!platform::fs::replaceFile(name, fileText(lines), &why)) {
        error(QStringLiteral("Не удается записать файл ") + name + QStringLiteral(": ") + why);
        return false;
    }
    dialogs_.message(dialogParent_, kCaption, QStringLiteral("Таблица сохранена в файл ") + name,
                     platform::Icon::Information);
    return true;
}

bool TableTextFiles::open(const Take& take) {
    const auto chosen = dialogs_.openFile(dialogParent_, QString(), OpenTarTabDialog.dialogFilter(), QString());
    if (!chosen) return false;
    const QString& name = *chosen;
    QByteArray bytes;
    QString why;
    if (!platform::fs::readFile(name, bytes, &why)) {
        error(QStringLiteral("Не удается прочитать файл ") + name + QStringLiteral(": ") + why);
        return false;
    }
    if (const auto fault = take(lines(bytes))) {
        const QString where = fault->line > 0 ? QStringLiteral("строка ") + QString::number(fault->line) +
                                                    QStringLiteral(": ")
                                              : QString();
        error(QStringLiteral("Таблица не загружена из файла ") + name + QStringLiteral(", ") + where + fault->reason +
              QLatin1Char('.'));
        return false;
    }
    dialogs_.message(dialogParent_, kCaption, QStringLiteral("Таблица загружена из файла ") + name,
                     platform::Icon::Information);
    return true;
}

void TableTextFiles::error(const QString& text) const {
    dialogs_.message(dialogParent_, kCaption, text, platform::Icon::Error);
}

}  // namespace veldar
