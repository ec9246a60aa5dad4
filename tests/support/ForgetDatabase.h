#pragma once

#include "core/session/Settings.h"

// The window's database choice is the user's: a test that makes one leaves none behind.
struct ForgetDatabase {
    ~ForgetDatabase() { settings::userSettings().remove(QStringLiteral("database")); }
};
