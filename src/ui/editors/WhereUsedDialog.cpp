/*
 * Lists the files of the game that refer to one given file. The constructor shows a waiting text
 * and starts a thread that builds the reference index; when that thread ends, fill reads the
 * finished index, writes the list and the status, and emits filled. playedDatabase chooses the
 * database to ask: the workspace's own where it will do, otherwise one kept in static variables
 * and shared by later windows on the same game.
 */
#include "ui/editors/WhereUsedDialog.h"

#include "core/base/Text.h"
#include "core/database/GameDatabase.h"
#include "core/database/ReferenceIndex.h"
#include "core/database/Workspace.h"
#include "ui/app/Widgets.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

WhereUsedDialog::WhereUsedDialog(const Workspace& state, const QString& relative, QWidget* parent)
    : QDialog(parent), relative_(relative)
{
    setObjectName(QStringLiteral("WhereUsedDialog"));
    setWindowTitle(text::pick(QStringLiteral("Gdzie użyty"), QStringLiteral("Where used")));
    auto* file = named(new QLabel(text::pick(QStringLiteral("Pliki gry, które odwołują się do %1:"),
                                             QStringLiteral("Files of the game that refer to %1:"))
                                      .arg(text::escaped(relative))),
                       "whereUsedFile");
    // Plain text keeps characters such as angle brackets in a path from being read as markup.
    file->setTextFormat(Qt::PlainText);
    file->setWordWrap(true);
    list_ = named(new QListWidget, "whereUsedList");
    status_ = named(new QLabel(text::pick(QStringLiteral("Szukam odwołań w plikach gry…"),
                                          QStringLiteral("Looking for references in the game's files…"))),
                    "whereUsedStatus");
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(text::pick(QStringLiteral("Zamknij"), QStringLiteral("Close")));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    resize(560, 360);

    // A large game takes part of a second to index: the window stays live meanwhile.
    const std::shared_ptr<const Database> database = playedDatabase(state);
    // The thread holds its own shared pointer, so the database lives until the index is built,
    // even if the window closes or playedDatabase moves on to another game.
    QThread* build = QThread::create([database] { database->referenceIndex(); });
    // With the dialog as context, fill runs in the dialog's thread, where widgets may be touched,
    // and is not called once the dialog is destroyed.
    connect(build, &QThread::finished, this, [this, database] { fill(database); });
    // The thread has no parent and deletes itself when done, so closing the window early does not
    // destroy it while it runs.
    connect(build, &QThread::finished, build, &QObject::deleteLater);
    build->start();
}

void WhereUsedDialog::fill(const std::shared_ptr<const Database>& database)
{
    const ReferenceIndex& index = database->referenceIndex(); // built by now
    const QStringList referring = index.referring(relative_);
    for (const QString& path : referring)
        list_->addItem(text::escaped(path));
    QString said = referring.isEmpty()
                       ? text::pick(QStringLiteral("Żaden plik gry nie odwołuje się do tego pliku."),
                                    QStringLiteral("No file of the game refers to this file."))
                       : text::pick(QStringLiteral("Plików: %1."), QStringLiteral("Files: %1.")).arg(referring.size());
    // Tells the reader that the answer may be incomplete, even when no reference was found. The
    // path is filled in last, so a percent sign and digit in it are not taken for a placeholder.
    if (!index.unreadable().isEmpty()) {
        said += ' ' + text::pick(QStringLiteral("Nie dało się odczytać %1 plików, ich odwołania pominięto (pierwszy: %2)."),
                                 QStringLiteral("%1 files could not be read, their references are left out (the first: %2)."))
                          .arg(index.unreadable().size())
                          .arg(index.unreadable().first());
    }
    status_->setText(said);
    emit filled();
}

std::shared_ptr<const Database> WhereUsedDialog::playedDatabase(const Workspace& state)
{
    // One game at a time: the one the window reads now.
    static std::weak_ptr<const Database> standsFor;
    // A weak pointer whose database is gone also locks to null; this flag tells that case from a
    // copy made while no database was open.
    static bool hadDatabase = false;
    static QString programFolder;
    static std::shared_ptr<const Database> played;
    const auto game = state.database ? state.database->gameIndex() : nullptr;
    // A database without a game index, or one already in the Played view, serves as it is, and the
    // kept copy is left untouched.
    if (state.database && (!game || game->view() == GameView::Played))
        return state.database;
    // With a database open, the copy fits only if it was made for that same object; with none
    // open, only if it was made without one and for the same program folder. A null copy never
    // fits, so it is asked for again at the next call.
    const bool same = played && (state.database ? standsFor.lock() == state.database
                                                : !hadDatabase && programFolder == state.programFolder);
    if (!same) {
        // A null game here means that no database is open, since an open one without an index has
        // returned above. Windows still using the replaced copy keep it alive through their own
        // pointers.
        played = game ? std::make_shared<GameDatabase>(game->folder(), GameView::Played) : state.game();
        standsFor = state.database;
        hadDatabase = bool(state.database);
        programFolder = state.programFolder;
    }
    return played;
}
