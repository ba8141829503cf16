// Enciphered images: any file content loads or is refused without touching memory beyond
// the image, and any image enciphered loads back byte for byte.
#include "fuzz_target.h"

#include "programmer/app/enciphered_image.h"
#include "programmer/app/memory_image.h"

#include <QBuffer>

#include <cstring>

namespace {

burnet::EncipheredError load(const QByteArray& content, burnet::MemoryImage& image) {
    QBuffer file;
    file.setData(content);
    file.open(QIODevice::ReadOnly);
    return burnet::LoadEnciphered(file, image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    burnet::MemoryImage image;
    image.allocate(4096);
    load(input, image);
    FUZZ_CHECK(image.bytes.size() == 4096u);

    if (input.isEmpty() || input.size() > burnet::kMaxEncipheredImageBytes) return 0;
    burnet::MemoryImage back;
    back.allocate(static_cast<std::size_t>(input.size()));
    FUZZ_CHECK(load(burnet::EncipherImage(input), back) == burnet::EncipheredError::None);
    FUZZ_CHECK(back.highestAddress == static_cast<std::uint32_t>(input.size() - 1));
    FUZZ_CHECK(std::memcmp(back.bytes.data(), input.constData(), size) == 0);
    return 0;
}
