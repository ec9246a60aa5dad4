#include "support/OwnHome.h"

#include <QtGlobal>
#include <stdexcept>

OwnHome::OwnHome()
{
    if (!home_.isValid())
        throw std::runtime_error("cannot make a home folder for the tests");
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.filePath(".config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home_.filePath(".local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home_.filePath(".cache").toLocal8Bit());
}
