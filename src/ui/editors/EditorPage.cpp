#include "ui/editors/EditorPage.h"

#include "core/Error.h"
#include "core/app/Text.h"
#include "core/database/Database.h"
#include "core/editors/EditedFile.h"
#include "core/editors/Kinds.h"
#include "ui/app/FileList.h"
#include "ui/lang/CaptionLoader.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

void WindowPage::pointList(FileList* list, const AppState& state, const QString& folder, bool mayBeMissing)
{
    const auto source = state.source();
    const QString shown = source->location(folder);
    const auto lister = [state, folder, mayBeMissing, source] {
        if (mayBeMissing && !source->hasFolder(folder))
            return QStringList();
        return entries::listed(state, folder);
    };
    // A game's archives say where each entry came from.
    const auto describe = [source](const QString& entry) { return source->origin(entry); };
    try {
        list->setEntries(shown, folder, lister, describe);
    } catch (const KeldorianError&) {
        // The list never keeps showing a folder that the selectors no longer name.
        list->showEmpty(shown, folder);
        throw;
    }
}

QLabel* EditorPage::makeStatusLine()
{
    status_ = new QLabel;
    status_->setObjectName(objectName() + QStringLiteral("Status"));
    captions::markRuntimeText(status_);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setWordWrap(true);
    return status_;
}

void EditorPage::loadSelected(FileList* list, const EditedFile& shown, QPushButton* save,
                              const std::function<void(const QString& path)>& load)
{
    list->selectFirstIfNone();
    try {
        load(list->selectedEntry());
    } catch (...) {
        list->selectPath(shown.path());
        if (!shown.isLoaded())
            save->setEnabled(false);
        throw;
    }
    save->setEnabled(true);
}

void EditorPage::reportSave(const std::function<QString()>& save)
{
    if (status_)
        status_->clear();
    try {
        const QString written = save();
        if (status_)
            status_->setText(text::pick(QStringLiteral("Zapisano: %1"), QStringLiteral("Saved: %1"))
                                 .arg(QDir::toNativeSeparators(written)));
    } catch (const NothingWritten& nothing) {
        if (status_)
            status_->setText(nothing.message());
    } catch (...) {
        if (status_)
            status_->setText(text::pick(QStringLiteral("Nic nie zapisano."), QStringLiteral("Nothing was written.")));
        throw;
    }
}
