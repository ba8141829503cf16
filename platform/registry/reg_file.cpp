/*
 * Writes and reads registry export text for one key under HKEY_CURRENT_USER. write puts out the
 * header, the key line and one line per value: quoted strings, dword with eight hex digits, hex
 * lists for binary and other types, and UTF-16 hex for strings that need it. parse accepts that
 * form and the older header, joins continued lines and skips blank and comment lines. It allows
 * exactly one key line and keeps each value name once, case-insensitively, with the last line's
 * data. Any error gives the line number and a reason.
 */
#include "reg_file.h"

#include <QHash>
#include <QStringList>

namespace platform {
namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");

QString quoted(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        // Backslash and double quote are the only escaped characters; readQuoted takes any
        // character after a backslash literally, so the pair reads back unchanged.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

QString hexList(const QByteArray& bytes) {
    QStringList parts;
    parts.reserve(bytes.size());
    for (char b : bytes)
        parts.append(QStringLiteral("%1").arg(static_cast<quint8>(b), 2, 16, QLatin1Char('0')));
    return parts.join(QLatin1Char(','));
}

// Control characters would break the line, and a lone surrogate has no UTF-8 form; either
// goes out as UTF-16 bytes so that the text reads back unchanged.
bool needsHexString(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
        // A valid surrogate pair is stepped over as a whole, so only an unpaired half forces hex.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) return true;
    }
    return false;
}

QByteArray utf16le(const QString& s) {
    QByteArray out;
    for (QChar c : s) {
        // The low byte goes first, and the two trailing zero bytes form the terminating NUL.
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    out.append('\0').append('\0');
    return out;
}

// Only the terminating NUL is dropped: a NUL inside the text is part of it, and cutting
// there would shorten the value the next time the key is written.
QString fromUtf16le(const QByteArray& b) {
    QString out;
    // An odd trailing byte is ignored.
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        out.append(QChar(static_cast<char16_t>(static_cast<quint8>(b[i]) |
                                               (static_cast<quint8>(b[i + 1]) << 8))));
    // E.g. bytes 41 00 00 00 give "A" plus a NUL, and the chop leaves "A".
    if (out.endsWith(QChar(0))) out.chop(1);
    return out;
}

// Reads a quoted string starting at pos (at the opening quote); moves pos past the closing one.
std::optional<QString> readQuoted(const QString& line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"')) return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end of the line leaves the string unterminated.
            if (++pos >= line.size()) return std::nullopt;
            out.append(line[pos]);
        } else if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        } else {
            out.append(c);
        }
    }
    // Reached when the line has no closing quote.
    return std::nullopt;
}

// Where a line's trailing backslash (after any blanks) stands, or -1 when it has none.
qsizetype continuation(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace()) --end;
    // E.g. for "00,01,\" followed by two blanks, end stops at 7 and the result is 6, the
    // backslash's index.
    return end > 0 && line[end - 1] == QLatin1Char('\\') ? end - 1 : -1;
}

std::optional<QByteArray> readHex(QStringView text) {
    QByteArray out;
    // Blanks may stand anywhere in the list, and an empty list gives no bytes.
    const QString compact = text.toString().remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty()) return out;
    for (const QString& part : compact.split(QLatin1Char(','))) {
        bool ok = false;
        const uint v = part.toUInt(&ok, 16);
        // Each part must be one or two hex digits; an empty part, such as one after a trailing
        // comma, fails toUInt.
        if (!ok || part.size() > 2 || v > 0xFF) return std::nullopt;
        out.append(static_cast<char>(v));
    }
    return out;
}

std::optional<RegValue> parseValueLine(const QString& line, QString& reason) {
    RegValue v;
    qsizetype pos = 0;
    // "@" names the default value, whose name stays empty; write puts "@" for an empty name, so
    // both directions agree.
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else {
        auto name = readQuoted(line, pos);
        if (!name) {
            reason = QStringLiteral("value name is not a quoted string");
            return std::nullopt;
        }
        v.name = *name;
    }
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    if (pos >= line.size() || line[pos] != QLatin1Char('=')) {
        reason = QStringLiteral("'=' expected after the value name");
        return std::nullopt;
    }
    ++pos;
    while (pos < line.size() && line[pos].isSpace()) ++pos;
    const QStringView data = QStringView(line).mid(pos);
    if (data.startsWith(QLatin1Char('"'))) {
        auto text = readQuoted(line, pos);
        // Anything but blanks after the closing quote is refused as well.
        if (!text || !line.mid(pos).trimmed().isEmpty()) {
            reason = QStringLiteral("unterminated string");
            return std::nullopt;
        }
        v.type = RegValue::Type::String;
        v.text = *text;
        return v;
    }
    if (data.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        const QString digits = data.mid(6).toString().trimmed();
        v.dword = digits.toUInt(&ok, 16);
        // The length is checked because toUInt alone accepts fewer digits; e.g. "dword:0000002a"
        // gives 42.
        if (!ok || digits.size() != 8) {
            reason = QStringLiteral("dword needs eight hex digits");
            return std::nullopt;
        }
        v.type = RegValue::Type::Dword;
        return v;
    }
    if (data.startsWith(QLatin1String("hex"))) {
        const qsizetype colon = data.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            reason = QStringLiteral("':' expected after hex");
            return std::nullopt;
        }
        // A plain "hex:" tag means type 3, kept as binary; hex(1) is a UTF-16 string, and any
        // other number is kept raw together with its type.
        int type = 3;
        const QStringView tag = data.left(colon);
        if (tag != QLatin1String("hex")) {
            if (!tag.startsWith(QLatin1String("hex(")) || !tag.endsWith(QLatin1Char(')'))) {
                reason = QStringLiteral("unknown value type");
                return std::nullopt;
            }
            bool ok = false;
            // The text between "hex(" and ")" is read in hex, so hex(7) gives 7 and hex(b) gives
            // 11.
            type = tag.mid(4, tag.size() - 5).toInt(&ok, 16);
            if (!ok) {
                reason = QStringLiteral("unknown value type");
                return std::nullopt;
            }
        }
        auto bytes = readHex(data.mid(colon + 1));
        if (!bytes) {
            reason = QStringLiteral("bad hex byte list");
            return std::nullopt;
        }
        if (type == 1) {
            v.type = RegValue::Type::String;
            v.text = fromUtf16le(*bytes);
        } else if (type == 3) {
            v.type = RegValue::Type::Binary;
            v.bytes = *bytes;
        } else {
            v.type = RegValue::Type::Other;
            v.rawType = type;
            v.bytes = *bytes;
        }
        return v;
    }
    reason = QStringLiteral("unknown value data");
    return std::nullopt;
}

}  // namespace

QByteArray RegFile::write(const QString& keyPath, const std::vector<RegValue>& values) {
    QString out = kHeader + QStringLiteral("\n\n[HKEY_CURRENT_USER");
    // An empty key path gives the bare root key line.
    if (!keyPath.isEmpty()) out += QLatin1Char('\\') + keyPath;
    out += QStringLiteral("]\n");
    for (const RegValue& v : values) {
        out += v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
        out += QLatin1Char('=');
        switch (v.type) {
            case RegValue::Type::String:
                out += needsHexString(v.text) ? QStringLiteral("hex(1):") + hexList(utf16le(v.text))
                                              : quoted(v.text);
                break;
            case RegValue::Type::Binary:
                out += QStringLiteral("hex:") + hexList(v.bytes);
                break;
            case RegValue::Type::Dword:
                out += QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
                break;
            case RegValue::Type::Other:
                // The type number goes out in hex without padding, the way parse reads it back.
                out += QStringLiteral("hex(%1):").arg(v.rawType, 0, 16) + hexList(v.bytes);
                break;
        }
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

std::optional<std::vector<RegValue>> RegFile::parse(const QByteArray& raw, RegParseError* error) {
    auto fail = [&](int line, const QString& reason) -> std::optional<std::vector<RegValue>> {
        if (error) *error = RegParseError{line, reason};
        return std::nullopt;
    };
    QByteArray bytes = raw;
    // A UTF-8 byte order mark is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    // Invalid UTF-8 is replaced during decoding, so encoding again no longer gives the same bytes
    // and the text is refused.
    if (text.toUtf8() != bytes) return fail(1, QStringLiteral("not UTF-8 text"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<RegValue> values;
    bool sawHeader = false;
    bool sawKey = false;
    // Position of each value in `values` by its case-folded name, so that a later line with
    // the same name replaces the earlier one without a search through all before it.
    QHash<QString, std::size_t> byName;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const int lineNo = i + 1;
        // Long hex lists continue on the next line after a trailing backslash; a string
        // value always ends with its closing quote, so nothing else ends that way.
        for (qsizetype cut = continuation(line); cut >= 0 && i + 1 < lines.size(); cut = continuation(line)) {
            line.truncate(cut);
            QString next = lines[++i];
            if (next.endsWith(QLatin1Char('\r'))) next.chop(1);
            line += QStringView(next).trimmed();
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
        if (!sawHeader) {
            // The header must be the first line that is neither blank nor a comment.
            if (trimmed != kHeader && trimmed != QLatin1String("REGEDIT4"))
                return fail(lineNo, QStringLiteral("missing registry file header"));
            sawHeader = true;
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('['))) {
            // A line that starts with "[" but does not end with "]" is refused, and so is a second
            // key line; the key path itself is not compared with anything.
            if (!trimmed.endsWith(QLatin1Char(']')) || sawKey)
                return fail(lineNo, QStringLiteral("unexpected key line"));
            sawKey = true;
            continue;
        }
        if (!sawKey) return fail(lineNo, QStringLiteral("value before the key line"));
        QString reason;
        auto v = parseValueLine(trimmed, reason);
        if (!v) return fail(lineNo, reason);
        // Names match case-insensitively: e.g. "Port" and then "PORT" leave one value, named Port,
        // that holds the second line's data.
        const QString folded = v->name.toCaseFolded();
        const auto at = byName.constFind(folded);
        if (at == byName.cend()) {
            byName.insert(folded, values.size());
            values.push_back(std::move(*v));
        } else {
            RegValue& existing = values[*at];
            v->name = existing.name;
            existing = std::move(*v);
        }
    }
    // Reached only when no line other than blanks and comments exists. A file of comments alone
    // fails here, while an empty file gives an empty list.
    if (!sawHeader && !text.trimmed().isEmpty())
        return fail(1, QStringLiteral("missing registry file header"));
    return values;
}

}  // namespace platform
