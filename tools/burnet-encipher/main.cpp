// burnet-encipher INPUT OUTPUT
// Enciphers a firmware image so that Burnet can program it from an ".ebn" file. INPUT is an
// Intel HEX file (the bytes from address 0 to the highest address it fills, gaps as 0xFF)
// or, when it is not one, a binary image taken as it is.
#include "platform/fs/files.h"
#include "programmer/app/enciphered_image.h"
#include "programmer/app/hex_file.h"
#include "programmer/app/memory_image.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "burnet-encipher: %s\n", qPrintable(text));
    return 1;
}

// Every error kind maps to a short phrase. None, which a failed load should not report, falls
// through to the generic "bad record".
const char* reason(burnet::HexRecordError e) {
    switch (e) {
        case burnet::HexRecordError::Syntax: return "not a record";
        case burnet::HexRecordError::Checksum: return "wrong checksum";
        case burnet::HexRecordError::ExtendedAddress: return "extended address record with an address";
        case burnet::HexRecordError::None: break;
    }
    return "bad record";
}

constexpr const char* kUsage =
    "usage: burnet-encipher INPUT OUTPUT\n"
    "Enciphers a firmware image (an Intel HEX file, else a binary image) into OUTPUT, which\n"
    "Burnet programs as an enciphered image when its name contains \".ebn\".\n";

}  // namespace

int main(int argc, char** argv) {
    // Help goes to standard output with status 0; any other wrong argument count prints usage to
    // standard error with status 2.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1: %2").arg(input, file.errorString()));

    QByteArray image;
    if (burnet::IsHexFile(file)) {
        burnet::MemoryImage memory;
        // The memory buffer is exactly the largest image an enciphered file may hold, so the size
        // check below can compare against it.
        memory.allocate(burnet::kMaxEncipheredImageBytes);
        const burnet::HexLoadResult loaded = burnet::LoadHex(file, memory);
        if (!loaded.valid)
            return fail(QStringLiteral("%1, line %2: %3").arg(input).arg(loaded.firstBadLine).arg(reason(loaded.firstError)));
        if (loaded.dataBytes == 0) return fail(QStringLiteral("%1 holds no data").arg(input));
        // highestAddress is the last address filled, so an image that reaches the buffer size or
        // beyond is refused. For example, a maximum of 0x10000 rejects a file reaching 0x10000 but
        // accepts one reaching 0xFFFF.
        if (memory.highestAddress >= memory.bytes.size())
            return fail(QStringLiteral("%1 reaches 0x%2; an enciphered image holds at most %3 bytes")
                            .arg(input)
                            .arg(memory.highestAddress, 0, 16)
                            .arg(burnet::kMaxEncipheredImageBytes));
        // Takes every byte from address 0 through the highest filled one inclusive, so a highest
        // address of 0x1FF gives 512 bytes.
        image = QByteArray(reinterpret_cast<const char*>(memory.bytes.data()),
                           static_cast<qsizetype>(memory.highestAddress) + 1);
    } else {
        // The binary path reads from the first byte, whatever position the hex check left.
        file.seek(0);
        // Reading one byte more than allowed is what lets an oversize file be told apart from one
        // that is exactly the maximum.
        image = file.read(burnet::kMaxEncipheredImageBytes + 1);
        if (image.isEmpty()) return fail(QStringLiteral("%1 is empty").arg(input));
        if (image.size() > burnet::kMaxEncipheredImageBytes)
            return fail(QStringLiteral("%1 is larger than %2 bytes").arg(input).arg(burnet::kMaxEncipheredImageBytes));
    }

    QString error;
    if (!platform::fs::replaceFile(output, burnet::EncipherImage(image), &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    // The name check comes after the file is written and only warns; the exit status stays 0.
    if (!burnet::IsEncipheredImageName(output))
        std::fprintf(stderr, "burnet-encipher: note: Burnet reads a file as enciphered only when its name contains \".ebn\"\n");
    return 0;
}
