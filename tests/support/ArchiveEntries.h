#pragma once

#include <QString>
#include <QStringList>

// The paths inside archive as the given 7-Zip lists them, sorted; the line
// naming the archive itself is left out.
QStringList archiveEntries(const QString& archiver, const QString& archive);
