#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace veldar::cli {

// Why a settings image file cannot be shown.
struct ImageFileFault {
    QString text;
};

// A settings image file whole: nothing else than 29824 bytes is taken.
std::variant<QByteArray, ImageFileFault> readImageFile(const QString& path);

}  // namespace veldar::cli
