/*
 * Swaps the program's dialog hooks for lambdas that log each call in a Desktop's lists and take
 * the reply from the front of its queues. A test fills the queues, runs the program code, then
 * reads the lists. The lambdas hold a bare pointer to the Desktop, so it must outlive every hook
 * call made through them.
 */
#include "support/Desktop.h"

#include "core/session/Settings.h"
#include "ui/app/Shell.h"

#include <QSettings>
#include <QTemporaryDir>

void Desktop::install()
{
    // The user's settings of a test live in a folder of its own, never in the real ones.
    static QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    // The static folder serves every install() in the process, so settings left by an earlier test
    // are cleared here.
    settings::userSettings().clear();
    shell::Hooks hooks;
    hooks.message = [this](const QString& text, const QString& caption) {
        messages << text;
        captions << caption;
    };
    hooks.error = [this](const QString& text) { errors << text; };
    hooks.warning = [this](const QString& text, const QString&) { warnings << text; };
    hooks.confirm = [this](const QString& text, const QString&) {
        questions << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    };
    hooks.askUnsaved = [this](const QString& text) {
        unsavedQuestions << text;
        return choices.isEmpty() ? shell::Unsaved::Cancel : choices.takeFirst();
    };
    hooks.pickFolder = [this](const QString& title) {
        folderTitles << title;
        // A queued nullopt cancels one dialog while later ones still get their answers.
        return folders.isEmpty() ? std::nullopt : folders.takeFirst();
    };
    hooks.askText = [this](const QString&, const QString&, const QString&) {
        return names.isEmpty() ? std::nullopt : names.takeFirst();
    };
    hooks.openFileName = [this](const QString&, const QString& folder) {
        fileFolders << folder;
        return files.isEmpty() ? QString() : files.takeFirst();
    };
    hooks.open = [this](const QString& path) {
        opened << path;
        return desktopOpens;
    };
    shell::hooks() = hooks;
}

QStringList Desktop::captionedMessages() const
{
    QStringList shown;
    for (qsizetype i = 0; i < messages.size(); ++i)
        shown << captions.at(i) + ": " + messages.at(i);
    return shown;
}
