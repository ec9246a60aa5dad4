#pragma once

#include <QTemporaryDir>

// A home folder of the test process's own, so that tests running side by side never share
// Documents/KELDOR or a settings file, and none ever reaches the user's.
class OwnHome {
public:
    OwnHome();

private:
    QTemporaryDir home_;
};
