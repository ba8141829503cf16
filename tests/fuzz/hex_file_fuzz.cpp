// Intel HEX files as Burnet loads them: the line check and the load into a 64 KiB image.
// A load never grows the image, and a load that found no bad record counts none.
#include "fuzz_target.h"

#include "programmer/app/hex_file.h"
#include "programmer/app/memory_image.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QBuffer file;
    file.setData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    int badLine = 0;
    burnet::IsHexFile(file, &badLine);
    FUZZ_CHECK(badLine >= 0);

    burnet::MemoryImage image;
    image.allocate(64 * 1024);
    const burnet::HexLoadResult result = burnet::LoadHex(file, image);
    FUZZ_CHECK(image.bytes.size() == 64 * 1024u);
    FUZZ_CHECK(result.valid == (result.badRecords == 0));
    FUZZ_CHECK(result.valid || result.firstBadLine > 0);
    return 0;
}
