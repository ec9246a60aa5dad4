#pragma once

#include <QString>

namespace folders {

// Joins a folder and a relative path with exactly one "/".
QString join(const QString& folder, const QString& relative);
// The folder with one trailing "/" (an empty text stays empty).
QString withTrailingSlash(const QString& folder);

// The user's Documents folder, without a trailing separator.
QString documents();
// Documents + "/KELDOR/".
QString defaultWorkFolder();

} // namespace folders
