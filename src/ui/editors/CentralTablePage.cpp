#include "ui/editors/CentralTablePage.h"

#include "core/app/AppState.h"
#include "core/app/Text.h"
#include "ui/app/Shell.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

void CentralTablePage::applyWorkMode()
{
    recordSelector()->setEnabled(state_.workMode == WorkMode::Creator
                                 || QFileInfo::exists(table().sourcePath(state_)));
}

void CentralTablePage::workFolderChanged()
{
    table().startNewRun();
    applyWorkMode();
}

void CentralTablePage::pickRecord()
{
    const QStringList& entries = table().shape().entries;
    try {
        table().open(state_, entries.value(recordSelector()->currentIndex()));
    } catch (...) {
        recordSelector()->setCurrentIndex(table().isLoaded() ? entries.indexOf(table().entry()) : -1);
        throw;
    }
}

void CentralTablePage::saveRecord(const std::function<FieldValues()>& controls)
{
    reportSave([&] {
        const FieldValues values = controls();
        try {
            return table().save(values, state_);
        } catch (const EarlierEditsAtStake&) {
            const QString file = QDir::toNativeSeparators(state_.inWork(table().shape().relativePath));
            const bool replace = shell::confirm(
                this,
                text::pick(QStringLiteral("Plik %1 zawiera zmiany z wcześniejszej sesji, od których ta sesja nie "
                                          "zaczęła; zapis by je cofnął (poza rekordami zmienionymi teraz). Czy "
                                          "zastąpić plik?"),
                           QStringLiteral("%1 holds edits of an earlier run that this run did not start from; "
                                          "saving would undo them (apart from the records edited now). Replace "
                                          "the file?"))
                    .arg(file),
                text::pick(QStringLiteral("Zapisz Zmiany"), QStringLiteral("Save Changes")));
            if (!replace) {
                throw NothingWritten(text::pick(QStringLiteral("Nic nie zapisano: zmiany z wcześniejszej sesji "
                                                               "zostały w pliku %1."),
                                                QStringLiteral("Nothing was written: the earlier run's edits stay "
                                                               "in %1."))
                                         .arg(file));
            }
            return table().save(values, state_, true);
        }
    });
    // A save in editor mode may have made the work table the selector waits for.
    applyWorkMode();
}

void CentralTablePage::showEvent(QShowEvent* event)
{
    applyWorkMode();
    EditorPage::showEvent(event);
}
