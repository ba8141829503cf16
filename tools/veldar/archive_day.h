#pragma once

#include <QDate>
#include <QString>

#include <optional>

// `veldar archive csv`: which day an archive file holds.
namespace veldar::cli {

// The day an archive file was recorded, from the folders ConfigVELDAR files it under
// (…/year/month name/day/…); nullopt for a path that does not name one.
std::optional<QDate> archiveDayOf(const QString& path);

}  // namespace veldar::cli
