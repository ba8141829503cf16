/*
 * Tests a registry kept as folders under a temporary root. Each backslash-separated key becomes
 * nested folders, and each key's values live in one values.reg file in the registry export text
 * format. Key and value names match without regard to case but keep the spelling first written.
 * Values are typed as string, binary or dword, and reading a value as the wrong type gives
 * nullopt. Every write replaces the key file whole with owner-only modes, and a key file that
 * cannot be parsed is moved aside so the key reads as empty. RegFile::parse is also tested alone
 * for accepted input, rejections that carry a line and reason, and duplicate names.
 */
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::RegFile;
using platform::Registry;

class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // reg is declared after dir, and members are initialised in declaration order, so dir.path()
    // already names a real folder here.
    Registry reg{dir.path()};

    // Reads a key's raw file so tests can check the text on disk; a missing or unreadable file
    // reads as empty bytes.
    QByteArray keyFile(const QString& folder) {
        QFile f(dir.path() + QLatin1Char('/') + folder + QStringLiteral("/values.reg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RegistryTest, ValueNamesIgnoreCaseAndKeepTheirSpelling) {
    // The key ends in a backslash, yet the later read without it finds the same key.
    const QString key = QStringLiteral("ConfigVELDAR_v4.1\\");
    ASSERT_TRUE(reg.writeString(key, QStringLiteral("CurrComm"), QStringLiteral("COM3")));
    EXPECT_EQ(reg.readString(key, QStringLiteral("CurrCOMM")), QStringLiteral("COM3"));
    // Writing under a name that differs only in case replaces the value but keeps the first
    // spelling, as valueNames shows.
    ASSERT_TRUE(reg.writeString(key, QStringLiteral("CURRCOMM"), QStringLiteral("n/a")));
    EXPECT_EQ(reg.valueNames(key), QStringList{QStringLiteral("CurrComm")});
    EXPECT_EQ(reg.readString(QStringLiteral("configveldar_V4.1"), QStringLiteral("currcomm")),
              QStringLiteral("n/a"));
    // The file stores the original spelling with the newest value.
    EXPECT_TRUE(keyFile(QStringLiteral("ConfigVELDAR_v4.1")).contains("\"CurrComm\"=\"n/a\""));
}

TEST_F(RegistryTest, MissingKeysAndValuesReadAsNothing) {
    EXPECT_FALSE(reg.keyExists(QStringLiteral("Nope")));
    EXPECT_EQ(reg.readString(QStringLiteral("Nope"), QStringLiteral("x")), std::nullopt);
    // createKey makes a key with no values, so the key is found while a value read still gives
    // nullopt.
    ASSERT_TRUE(reg.createKey(QStringLiteral("Software\\Halvard\\Burnet")));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("software\\HALVARD\\burnet")));
    EXPECT_EQ(reg.readString(QStringLiteral("Software\\Halvard\\Burnet"), QStringLiteral("x")),
              std::nullopt);
}

TEST_F(RegistryTest, BinaryValuesRoundTripAndAreNotStrings) {
    QByteArray bytes;
    // Every byte value from 0 to 255 is stored, so no byte may be treated as text or as a
    // terminator.
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    ASSERT_TRUE(reg.writeBinary(QStringLiteral("VELDAR_USERS\\User0"), QStringLiteral("Password"), bytes));
    EXPECT_EQ(reg.readBinary(QStringLiteral("VELDAR_USERS\\User0"), QStringLiteral("password")), bytes);
    // The name exists, but a binary value is never returned as a string.
    EXPECT_EQ(reg.readString(QStringLiteral("VELDAR_USERS\\User0"), QStringLiteral("Password")), std::nullopt);
    // An empty binary value is still a stored value and reads back as empty bytes rather than
    // nullopt.
    ASSERT_TRUE(reg.writeBinary(QStringLiteral("K"), QStringLiteral("Empty"), QByteArray()));
    EXPECT_EQ(reg.readBinary(QStringLiteral("K"), QStringLiteral("Empty")), QByteArray());
}

TEST_F(RegistryTest, DwordValuesRoundTripAndAreNeitherStringsNorBinary) {
    const QString key = QStringLiteral("Software\\Halvard\\Burnet\\Settings");
    // The name mixes non-ASCII text with trailing spaces, both of which must be kept exactly, as
    // the file check below confirms.
    const QString name = QStringLiteral("校验 Flash  ");
    ASSERT_TRUE(reg.writeDword(key, name, 0xFFFFFFFFu));
    EXPECT_EQ(reg.readDword(key, name), 0xFFFFFFFFu);
    ASSERT_TRUE(reg.writeDword(key, name, 0));
    EXPECT_EQ(reg.readDword(key, name), 0u);
    EXPECT_EQ(reg.readString(key, name), std::nullopt);
    EXPECT_EQ(reg.readBinary(key, name), std::nullopt);
    // A dword is written as dword: followed by eight hex digits, and the key's backslashes become
    // slashes in the folder path.
    EXPECT_TRUE(keyFile(QStringLiteral("Software/Halvard/Burnet/Settings")).contains("\"校验 Flash  \"=dword:00000000"));

    ASSERT_TRUE(reg.writeString(key, QStringLiteral("HelpTimeOut"), QStringLiteral("3000")));
    // The text "3000" is not converted, so a dword read of a string value gives nullopt.
    EXPECT_EQ(reg.readDword(key, QStringLiteral("HelpTimeOut")), std::nullopt);
}

TEST_F(RegistryTest, StringsWithQuotesBackslashesAndLineBreaksSurvive) {
    // The texts cover quotes and backslashes that need escaping, CR LF, Cyrillic, a null QString
    // and trailing spaces.
    const QString texts[] = {QStringLiteral("C:\\Data\\\"x\""), QStringLiteral("line1\r\nline2"),
                             QStringLiteral("Резервные копии"), QString(), QStringLiteral("trailing  ")};
    for (const QString& t : texts) {
        ASSERT_TRUE(reg.writeString(QStringLiteral("K"), QStringLiteral("v"), t));
        EXPECT_EQ(reg.readString(QStringLiteral("K"), QStringLiteral("v")), t);
    }
}

TEST_F(RegistryTest, StringsWithNulsAndLoneSurrogatesReadBackUnchanged) {
    // Each text must come back code unit for code unit, including NULs at either end and unpaired
    // surrogates that a plain UTF-8 conversion would not preserve.
    const QString texts[] = {
        QString(QStringLiteral("ab\0cd")),
        QString(QStringLiteral("\0lead")),
        QString(QStringLiteral("trail\0")),
        QString(QStringLiteral("\0\0")),
        QString(QChar(0xD800)) + QStringLiteral("x"),
        QStringLiteral("y") + QChar(0xDC00),
        QStringLiteral("pair \U0001F600"),
    };
    for (const QString& t : texts) {
        ASSERT_TRUE(reg.writeString(QStringLiteral("K"), QStringLiteral("v"), t));
        EXPECT_EQ(reg.readString(QStringLiteral("K"), QStringLiteral("v")), t) << t.size();
    }
}

TEST_F(RegistryTest, SavingOneValueKeepsAHandEditedStringWithANulWhole) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("K")));
    QFile f(dir.path() + QStringLiteral("/K/values.reg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written by hand with a hex(1) value whose expected text (A, a NUL, then B) is
    // built below.
    f.write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
            "\"Path\"=hex(1):41,00,00,00,42,00,00,00\n");
    f.close();
    const QString expected = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    EXPECT_EQ(reg.readString(QStringLiteral("K"), QStringLiteral("Path")), expected);
    // Writing another value rewrites the whole key file, so Path must survive being encoded again.
    ASSERT_TRUE(reg.writeString(QStringLiteral("K"), QStringLiteral("Other"), QStringLiteral("1")));
    EXPECT_EQ(reg.readString(QStringLiteral("K"), QStringLiteral("Path")), expected);
}

TEST_F(RegistryTest, KeyFilesAndFoldersAreTheOwnersOnly) {
    // Under umask 022 default modes would be 0755 and 0644, so 0700 and 0600 can only come from
    // the registry itself.
    const mode_t saved = ::umask(022);
    const bool written = reg.writeString(QStringLiteral("VELDAR_USERS\\User1"), QStringLiteral("Login"),
                                         QStringLiteral("a"));
    ::umask(saved);
    ASSERT_TRUE(written);
    auto mode = [&](const QString& relative) {
        struct stat st {};
        ::stat(QFile::encodeName(dir.path() + QLatin1Char('/') + relative).constData(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(QStringLiteral("VELDAR_USERS")), 0700u);
    EXPECT_EQ(mode(QStringLiteral("VELDAR_USERS/User1")), 0700u);
    EXPECT_EQ(mode(QStringLiteral("VELDAR_USERS/User1/values.reg")), 0600u);

    ::chmod(QFile::encodeName(dir.path() + QStringLiteral("/VELDAR_USERS/User1/values.reg")).constData(), 0644);
    // After the file was widened to 0644 by hand, the next write sets it back to 0600.
    // fs::replaceFile's default instead keeps the old bits.
    ASSERT_TRUE(reg.writeString(QStringLiteral("VELDAR_USERS\\User1"), QStringLiteral("Login"), QStringLiteral("b")));
    EXPECT_EQ(mode(QStringLiteral("VELDAR_USERS/User1/values.reg")), 0600u);
}

TEST_F(RegistryTest, DeletingASubKeyTakesItsValuesAndSubKeys) {
    reg.writeString(QStringLiteral("VELDAR_USERS\\User3"), QStringLiteral("Login"), QStringLiteral("a"));
    reg.writeString(QStringLiteral("VELDAR_USERS\\User3\\Deep"), QStringLiteral("x"), QStringLiteral("y"));
    reg.writeString(QStringLiteral("VELDAR_USERS\\User4"), QStringLiteral("Login"), QStringLiteral("b"));
    // Deletion matches case-insensitively and removes the whole subtree, including Deep.
    ASSERT_TRUE(reg.deleteKey(QStringLiteral("veldar_users\\user3")));
    EXPECT_FALSE(reg.keyExists(QStringLiteral("VELDAR_USERS\\User3")));
    EXPECT_EQ(reg.subKeys(QStringLiteral("VELDAR_USERS")), QStringList{QStringLiteral("User4")});
    // Deleting a key that is already gone returns false.
    EXPECT_FALSE(reg.deleteKey(QStringLiteral("VELDAR_USERS\\User3")));
}

TEST_F(RegistryTest, AChangeLeavesNoTemporaryFilesBehind) {
    for (int i = 0; i < 5; ++i) reg.writeString(QStringLiteral("K"), QStringLiteral("v"), QString::number(i));
    // Hidden files are listed too, so a dot-named temporary left behind would be caught.
    const QStringList files = QDir(dir.path() + QStringLiteral("/K")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, QStringList{QStringLiteral("values.reg")});
}

TEST_F(RegistryTest, ACorruptKeyFileIsKeptAsideAndTheKeyReadsEmpty) {
    reg.writeString(QStringLiteral("K"), QStringLiteral("v"), QStringLiteral("1"));
    const QString path = dir.path() + QStringLiteral("/K/values.reg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The quoted string never closes, so the file cannot be parsed.
        f.write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"unterminated\n");
    }
    EXPECT_EQ(reg.readString(QStringLiteral("K"), QStringLiteral("v")), std::nullopt);
    // keptAside returns the path of each file moved away; this one failed read moved exactly one.
    ASSERT_EQ(reg.keptAside().size(), 1);
    QFile aside(reg.keptAside().first());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_TRUE(aside.readAll().contains("unterminated"));
    // After the bad file is moved aside, the key can be written again and a fresh file is created.
    ASSERT_TRUE(reg.writeString(QStringLiteral("K"), QStringLiteral("v"), QStringLiteral("2")));
    EXPECT_EQ(reg.readString(QStringLiteral("K"), QStringLiteral("v")), QStringLiteral("2"));
}

TEST(RegFile, ParsesWhatRegeditWrites) {
    // The input has the shape of an exported file: a BOM, CR LF line ends, @ for the default
    // value, a hex list continued with a trailing backslash, and a hex(1) text value.
    const QByteArray text =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Halvard\\Burnet\\Settings]\r\n"
        "\"Device \"=\"ATmega16\"\r\n"
        "@=\"default\"\r\n"
        "\"Count\"=dword:0000002a\r\n"
        "\"Blob\"=hex:01,02,\\\r\n  03,ff\r\n"
        "\"Wide\"=hex(1):41,00,42,00,00,00\r\n";
    platform::RegParseError err{};
    const auto values = RegFile::parse(text, &err);
    ASSERT_TRUE(values) << err.line << ": " << err.reason.toStdString();
    // Five values come back in file order; the header and the key line produce none.
    ASSERT_EQ(values->size(), 5u);
    // A trailing space in a value name is kept.
    EXPECT_EQ((*values)[0].name, QStringLiteral("Device "));
    EXPECT_EQ((*values)[0].text, QStringLiteral("ATmega16"));
    // @ is read as the empty name.
    EXPECT_EQ((*values)[1].name, QString());
    EXPECT_EQ((*values)[2].dword, 42u);
    EXPECT_EQ((*values)[3].bytes, QByteArray("\x01\x02\x03\xff", 4));
    EXPECT_EQ((*values)[4].text, QStringLiteral("AB"));
}

TEST(RegFile, RejectsWithALineNumberAndReason) {
    struct Case {
        QByteArray text;
        int line;
    };
    const QByteArray head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n";
    // Each row gives an input and the line the parser must report. The cases are a bad header, bad
    // hex, a short dword, a name with no value, a second key section, a value before any key
    // section, and bytes that are not text at all.
    const Case cases[] = {
        {"garbage\n", 1},
        {head + "\"a\"=hex:1,zz\n", 4},
        {head + "\"a\"=dword:12\n", 4},
        {head + "\"a\"\n", 4},
        {head + "\"a\"=\"x\"\n[HKEY_CURRENT_USER\\Other]\n", 5},
        {QByteArray("Windows Registry Editor Version 5.00\n\"a\"=\"x\"\n"), 2},
        {QByteArray("\xff\xfe\x00\x01"), 1},
    };
    for (const auto& c : cases) {
        platform::RegParseError err{};
        EXPECT_FALSE(RegFile::parse(c.text, &err)) << c.text.toStdString();
        EXPECT_EQ(err.line, c.line) << c.text.toStdString();
        EXPECT_FALSE(err.reason.isEmpty());
    }
}

TEST(RegFile, ANameGivenTwiceKeepsItsFirstSpellingAndItsLastValue) {
    const QByteArray text =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
        "\"CurrComm\"=\"COM1\"\n\"Baud\"=dword:00002580\n\"CURRCOMM\"=\"COM2\"\n\"currcomm\"=\"COM3\"\n";
    const auto values = RegFile::parse(text);
    ASSERT_TRUE(values);
    // Four value lines hold two distinct names when case is ignored. CurrComm keeps its first
    // position and first spelling but takes the last value, COM3.
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0].name, QStringLiteral("CurrComm"));
    EXPECT_EQ((*values)[0].text, QStringLiteral("COM3"));
    EXPECT_EQ((*values)[1].dword, 0x2580u);
}
