#pragma once

#include "cli/CliRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

// Runs keldorian-cli on the sample program folder (only read) with a work folder of the test's
// own, where every write goes.
class SampleCli : public testing::Test {
protected:
    CliResult cli(const QStringList& arguments, const QString& program = QStringLiteral(KELDORIAN_SAMPLE)) const
    {
        return runCli(QStringList{"--program-folder", program, "--work-folder", work.path()} + arguments);
    }
    CliResult batch(const QByteArray& lines) const
    {
        scripts.write("edits.txt", lines);
        return cli({"batch", scripts.file("edits.txt")});
    }
    bool workIsEmpty() const { return QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot); }
    QString written(const QString& relative) const { return QDir::toNativeSeparators(work.file(relative)) + '\n'; }

    TempFolder work;
    TempFolder scripts;
};
