#pragma once

#include <QSettings>
#include <QString>
#include <optional>

// The two one-line files in the program folder that outlive a run, and the user's own
// settings.
namespace settings {

QString langFile(const QString& programFolder);  // Lang/lang.ini
QString confFile(const QString& programFolder);  // conf.ini

// True only when line 0 of lang.ini is exactly "EN".
bool langIsEnglish(const QString& programFolder);
// Makes messages speak the folder's language before its captions are on: English when
// lang.ini says so, Polish when it does not or cannot be read.
void speakLanguageOf(const QString& programFolder);
// Writes "PL" or "EN" with no line break. Throws KeldorianError.
void writeLang(const QString& programFolder, const QString& code);

// Line 0 of conf.ini, or nothing when the file does not exist.
std::optional<QString> readGameFolder(const QString& programFolder);
// Writes the game folder with no line break. Throws KeldorianError.
void writeGameFolder(const QString& programFolder, const QString& gameFolder);

// Names the application as programname says.
void nameApplication();
// The user's own settings: one file (Keldorian/keldorian.ini in the user's configuration
// folder) for everything the editor remembers.
QSettings userSettings();
// The settings an earlier version kept under no organisation name, read where the file above
// lacks a key.
QSettings legacySettings();

// The work folder chosen last, kept in the user's settings, or nothing.
std::optional<QString> rememberedWorkFolder();
void rememberWorkFolder(const QString& folder);

// Every QSettings of the run made without a format keeps the user's settings in an ini file,
// as on Unix: on Windows Qt would write the registry, which a program unpacked from an archive
// should leave alone, and which every test process would share.
void keepInFiles();

} // namespace settings
