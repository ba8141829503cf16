/*
 * Keeps a tree of keys on disk: each key is a folder under a root directory, and the key's values
 * sit in one values file in that folder, read and written through RegFile. Key paths take either
 * slash, drop empty segments, and match existing folders regardless of case while keeping the
 * spelling already on disk. Every read finds the key folder with keyDir, loads the whole values
 * file and searches it. Every write loads the list, changes it in memory and replaces the file as
 * a whole through store. A values file that fails to parse is renamed aside and the key then reads
 * as empty.
 */
#include "registry.h"

#include "../fs/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

// Both separators count, and empty segments are dropped. For example, "Software//App\" gives
// ["Software", "App"], and "\\" gives an empty list, which keyDir resolves to the root itself.
QStringList components(const QString& keyPath) {
    QString p = keyPath;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Each component becomes a folder name, so "." and ".." are refused, and so is a NUL character.
// Separators cannot occur here because components() has already split on them.
bool validComponent(const QString& c) {
    return c != QLatin1String(".") && c != QLatin1String("..") && !c.contains(QChar(0));
}

// Gives the form written into the values file. For example, "/A//b/" becomes "A\b". The caller's
// case is kept, not the spelling on disk.
QString canonicalKeyPath(const QString& keyPath) { return components(keyPath).join(QLatin1Char('\\')); }

}  // namespace

Registry::Registry(QString rootDir) : root_(std::move(rootDir)) {}

// The environment override wins when it is non-empty. Otherwise the folder goes under
// XDG_CONFIG_HOME, or under ~/.config when that variable is unset or empty.
QString Registry::defaultRoot() {
    const QByteArray env = qgetenv("VELDAR_REGISTRY");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/veldar/registry");
}

// Resolves one component at a time. A lookup without create stops with nullopt at the first
// missing folder, and so does a root that does not exist. An empty key path returns the root.
std::optional<QString> Registry::keyDir(const QString& keyPath, bool create) const {
    QString dir = root_;
    // Key folders and files hold user records: only their owner may read them.
    if (create && !fs::makePath(dir, fs::Access::OwnerOnly)) return std::nullopt;
    if (!fs::dirExists(dir)) return std::nullopt;
    for (const QString& part : components(keyPath)) {
        if (!validComponent(part)) return std::nullopt;
        // Hidden is included so folders whose names start with a dot can still be matched.
        const QStringList entries = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        QString found;
        // If several folders differ only in case, the first one listed is taken.
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        if (found.isEmpty()) {
            if (!create || !fs::makePath(dir + QLatin1Char('/') + part, fs::Access::OwnerOnly))
                return std::nullopt;
            // A newly made folder keeps the spelling the caller gave.
            found = part;
        }
        dir += QLatin1Char('/') + found;
    }
    return dir;
}

// A missing or unreadable file yields an empty list, the same as a key with no values.
std::vector<RegValue> Registry::load(const QString& dir) const {
    const QString path = dir + QLatin1Char('/') + QLatin1String(kValuesFile);
    QByteArray text;
    if (!fs::fileExists(path) || !fs::readFile(path, text)) return {};
    RegParseError error{};
    auto values = RegFile::parse(text, &error);
    if (values) return *values;
    // Keep the unreadable file for whoever wants to look at it; the key starts afresh.
    const QString base = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = base;
    // If several files go aside in the same second, the names get "-2", "-3" and so on until one
    // is free. If the rename fails, the file stays where it is and no warning is logged, but the
    // key still reads as empty.
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = base + QStringLiteral("-%1").arg(n);
    if (QFile::rename(path, aside)) {
        keptAside_.append(aside);
        qWarning("registry: %s line %d: %s; kept aside as %s", qPrintable(path), error.line,
                 qPrintable(error.reason), qPrintable(aside));
    }
    return {};
}

// Rewrites the whole file with every value and the canonical key path, replacing the old one with
// owner-only access.
bool Registry::store(const QString& dir, const QString& keyPath,
                     const std::vector<RegValue>& values) {
    return fs::replaceFile(dir + QLatin1Char('/') + QLatin1String(kValuesFile),
                           RegFile::write(canonicalKeyPath(keyPath), values), nullptr,
                           fs::Access::OwnerOnly);
}

// Returns the first entry whose name matches regardless of case. The pointer points into values
// and is valid only while that vector is unchanged.
const RegValue* Registry::find(const std::vector<RegValue>& values, const QString& name) const {
    for (const RegValue& v : values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

bool Registry::keyExists(const QString& keyPath) const { return keyDir(keyPath, false).has_value(); }

bool Registry::createKey(const QString& keyPath) { return keyDir(keyPath, true).has_value(); }

bool Registry::deleteKey(const QString& keyPath) {
    // An empty path would resolve to the root, so it is refused rather than wiping the whole
    // registry.
    if (components(keyPath).isEmpty()) return false;
    auto dir = keyDir(keyPath, false);
    if (!dir) return false;
    // Takes the key's subkeys and values with it.
    return QDir(*dir).removeRecursively();
}

QStringList Registry::subKeys(const QString& keyPath) const {
    auto dir = keyDir(keyPath, false);
    if (!dir) return {};
    // Names come back with their on-disk spelling, sorted by name.
    return QDir(*dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

std::optional<QString> Registry::readString(const QString& keyPath, const QString& name) const {
    auto dir = keyDir(keyPath, false);
    if (!dir) return std::nullopt;
    const auto values = load(*dir);
    const RegValue* v = find(values, name);
    // A value of another type gives nullopt, just like a missing one.
    if (!v || v->type != RegValue::Type::String) return std::nullopt;
    return v->text;
}

std::optional<QByteArray> Registry::readBinary(const QString& keyPath, const QString& name) const {
    auto dir = keyDir(keyPath, false);
    if (!dir) return std::nullopt;
    const auto values = load(*dir);
    const RegValue* v = find(values, name);
    if (!v || v->type != RegValue::Type::Binary) return std::nullopt;
    return v->bytes;
}

std::optional<quint32> Registry::readDword(const QString& keyPath, const QString& name) const {
    auto dir = keyDir(keyPath, false);
    if (!dir) return std::nullopt;
    const auto values = load(*dir);
    const RegValue* v = find(values, name);
    if (!v || v->type != RegValue::Type::Dword) return std::nullopt;
    return v->dword;
}

QStringList Registry::valueNames(const QString& keyPath) const {
    auto dir = keyDir(keyPath, false);
    if (!dir) return {};
    QStringList names;
    for (const RegValue& v : load(*dir)) names.append(v.name);
    return names;
}

// Creates the key path if needed. Read-modify-write means a value written between this load and
// the store elsewhere would be overwritten.
bool Registry::setValue(const QString& keyPath, RegValue value) {
    auto dir = keyDir(keyPath, true);
    if (!dir) return false;
    auto values = load(*dir);
    bool replaced = false;
    for (RegValue& v : values) {
        if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
            // Keeps the stored spelling of the name. For example, writing "COUNT" over an existing
            // "Count" leaves it named "Count" with the new type and data.
            value.name = v.name;
            v = value;
            replaced = true;
            break;
        }
    }
    // A new name is added at the end, so earlier values keep their order.
    if (!replaced) values.push_back(value);
    return store(*dir, keyPath, values);
}

bool Registry::writeString(const QString& keyPath, const QString& name, const QString& value) {
    RegValue v;
    v.name = name;
    v.type = RegValue::Type::String;
    v.text = value;
    return setValue(keyPath, v);
}

bool Registry::writeBinary(const QString& keyPath, const QString& name, const QByteArray& value) {
    RegValue v;
    v.name = name;
    v.type = RegValue::Type::Binary;
    v.bytes = value;
    return setValue(keyPath, v);
}

bool Registry::writeDword(const QString& keyPath, const QString& name, quint32 value) {
    RegValue v;
    v.name = name;
    v.type = RegValue::Type::Dword;
    v.dword = value;
    return setValue(keyPath, v);
}

// Removes every entry whose name matches regardless of case. It returns false when the key is
// missing or nothing matched, and in that case it does not rewrite the file.
bool Registry::deleteValue(const QString& keyPath, const QString& name) {
    auto dir = keyDir(keyPath, false);
    if (!dir) return false;
    auto values = load(*dir);
    const auto before = values.size();
    std::erase_if(values, [&](const RegValue& v) {
        return v.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (values.size() == before) return false;
    return store(*dir, keyPath, values);
}

}  // namespace platform
