/*
 * Installs or removes Qt's Polish translator, loaded once on the first call; if that load fails,
 * Qt's own texts stay English.
 */
#include "ui/lang/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void useQtTranslations(bool english)
{
    static QTranslator polish;
    static const bool loaded = polish.load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (english || !loaded)
        QCoreApplication::removeTranslator(&polish);
    else
        QCoreApplication::installTranslator(&polish);
}
