#pragma once

#include <QList>
#include <QString>

#include <variant>

namespace veldar::cli {

// "101,121,130": the units to read, in that order. Only the addresses the configurator
// listens to (100 to 255) are taken, each once.
std::variant<QList<int>, QString> parseUnitList(const QString& text);

}  // namespace veldar::cli
