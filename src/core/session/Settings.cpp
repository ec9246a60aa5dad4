#include "core/session/Settings.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/ProgramName.h"
#include "core/base/Text.h"
#include "core/document/LineDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace settings {
namespace {

// Creates the parent folder first, since Lang may not exist yet. The document starts empty, so the
// line replaces whatever the file held.
void writeOneLine(const QString& path, const QByteArray& line)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    LineDocument doc;
    doc.setLine(0, line);
    doc.save(path);
}

} // namespace

QString langFile(const QString& programFolder)
{
    return folders::join(programFolder, QStringLiteral("Lang/lang.ini"));
}

QString confFile(const QString& programFolder)
{
    return folders::join(programFolder, QStringLiteral("conf.ini"));
}

bool langIsEnglish(const QString& programFolder)
{
    const QString path = langFile(programFolder);
    // A missing file counts as not English and is never loaded; a file that exists but cannot be
    // loaded throws to the caller.
    return QFileInfo::exists(path) && LineDocument::load(path).line(0) == "EN";
}

void speakLanguageOf(const QString& programFolder)
{
    // Stays false when reading throws, so a damaged language file leads to Polish messages and not
    // to a failed start.
    bool english = false;
    try {
        english = langIsEnglish(programFolder);
    } catch (const KeldorianError&) {
    }
    text::setEnglish(english);
}

void writeLang(const QString& programFolder, const QString& code)
{
    writeOneLine(langFile(programFolder), code.toLatin1());
}

std::optional<QString> readGameFolder(const QString& programFolder)
{
    const QString path = confFile(programFolder);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // Decodes with the same local encoding writeGameFolder uses; the two must change together or
    // folder names with accented letters break.
    return QString::fromLocal8Bit(LineDocument::load(path).line(0));
}

void writeGameFolder(const QString& programFolder, const QString& gameFolder)
{
    writeOneLine(confFile(programFolder), gameFolder.toLocal8Bit());
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(programname::organisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(programname::application));
}

// Format and names are given outright, so this opens the same file whether or not nameApplication
// or keepInFiles has run.
QSettings userSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(programname::organisation),
                     QString::fromLatin1(programname::application));
}

// NativeFormat is named outright, so the default set by keepInFiles does not turn this away from
// where the old settings lie.
QSettings legacySettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Unknown Organization"),
                     QStringLiteral("Keldorian"));
}

namespace {

const QString workFolderKey = QStringLiteral("workFolder");

} // namespace

std::optional<QString> rememberedWorkFolder()
{
    const QString folder = userSettings().value(workFolderKey).toString();
    // An empty value counts as none, so remembering an empty folder forgets the last one.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

void rememberWorkFolder(const QString& folder)
{
    QSettings settings = userSettings();
    settings.setValue(workFolderKey, folder);
    settings.sync();
}

void keepInFiles()
{
#ifdef Q_OS_WIN
    QSettings::setDefaultFormat(QSettings::IniFormat);
#endif
}

} // namespace settings
