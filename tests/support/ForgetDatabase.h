#pragma once

#include <QSettings>

// The window's database choice is the user's: a test that makes one leaves none behind.
struct ForgetDatabase {
    ~ForgetDatabase() { QSettings().remove(QStringLiteral("database")); }
};
