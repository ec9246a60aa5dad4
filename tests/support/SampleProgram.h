#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// A fresh copy of the sample program folder made the current folder, as the
// program expects, with a home of its own so that start-up's Documents/KELDOR
// stays inside a temporary folder. The old current folder and home come back
// before both folders go.
class SampleProgram : public TempFolder {
public:
    SampleProgram();
    ~SampleProgram();
    SampleProgram(const SampleProgram&) = delete;
    SampleProgram& operator=(const SampleProgram&) = delete;

    const TempFolder& home() const { return home_; }

private:
    TempFolder home_;
    QString previousFolder_;
    // Each variable of the home, as it was.
    QList<std::pair<const char*, std::optional<QByteArray>>> previousHome_;
};
