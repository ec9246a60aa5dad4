#pragma once

#include <QString>
#include <QStringList>

namespace folderlisting {

// The files of folder that match one of masks, sorted by name, case ignored.
// Throws KeldorianError when the folder does not exist.
QStringList files(const QString& folder, const QStringList& masks);

} // namespace folderlisting
