#pragma once

#include "core/app/AppState.h"
#include "core/editors/FieldFile.h"

#include <QStringList>
#include <functional>
#include <memory>

// One kind of game object the command line edits, on the same core as its page.
struct Kind {
    QString name;
    // The entries as the page's list shows them. args holds the command's own
    // options (such as --town); a kind takes what it knows and leaves the rest.
    std::function<QStringList(const AppState&, QStringList& args)> list;
    // Loads an entry as the page does.
    std::function<std::unique_ptr<FieldFile>(const AppState&, const QString& entry)> open;
    // Keys that are not fields but edits of their own (such as add-spell).
    QStringList actionKeys;
    // Applies the actions in the order given, then writes the file with the
    // values where the page's save writes it. Returns the written path.
    std::function<QString(FieldFile&, const AppState&, const FieldValues& values,
                          const QList<QPair<QString, QString>>& actions)> save;
};

Kind artifactKind();
Kind creatureKind();

// Every kind, in the order the usage text names them.
QList<Kind> allKinds();
