/*
 * Reads a settings image file whole and returns its bytes. Otherwise it returns a fault text that
 * begins with the path and gives the reason: the file is missing, the read failed (with the
 * platform's own reason), or the size is wrong.
 */
#include "image_file.h"

#include "configurator/image/image_layout.h"

#include "platform/fs/files.h"

namespace veldar::cli {

std::variant<QByteArray, ImageFileFault> readImageFile(const QString& path) {
    if (!platform::fs::fileExists(path))
        return ImageFileFault{path + QStringLiteral(": no such file")};
    QByteArray bytes;
    QString why;
    if (!platform::fs::readFile(path, bytes, &why))
        return ImageFileFault{path + QStringLiteral(": ") + why};
    // A file of any other length is refused outright; it is never truncated or padded to fit.
    if (bytes.size() != image::kSize)
        return ImageFileFault{path +
                              QStringLiteral(": not a settings image (%1 bytes; an image has %2)")
                                  .arg(bytes.size())
                                  .arg(image::kSize)};
    return bytes;
}

}  // namespace veldar::cli
