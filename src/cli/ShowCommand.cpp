#include "cli/ShowCommand.h"

#include "cli/CommandRun.h"
#include "cli/EditScript.h"
#include "core/base/Text.h"
#include "core/editors/EditedFile.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

QByteArray jsonString(const QByteArray& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(value)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void show(const Workspace& state, const EditorKind& kind, const EditedFile& file, bool json)
{
    // Only the fields the file holds: a hero class shows the skills its record has.
    FieldValues values = file.values();
    values += file.readOnlyValues();
    // Its texts as stored, on one line each.
    const objecttexts::Sources sources(state);
    for (const QString& key : objecttexts::keysOf(kind)) {
        const objecttexts::Found found = objecttexts::find(sources, kind, file, *objecttexts::partNamed(key));
        const QString shown = found.text ? found.text->text() : QString();
        const QByteArray value = (json ? shown : text::escaped(shown)).toUtf8();
        // A value the kind shows by that key already (a hero's name from its face) gives way
        // to the game's text, where there is one.
        const auto same = std::find_if(values.begin(), values.end(), [&](const auto& pair) { return pair.first == key; });
        if (same == values.end())
            values.append({key, value});
        else if (found.text)
            same->second = value;
    }
    if (!json) {
        for (const auto& [key, value] : values)
            cli::out(key.toUtf8() + '=' + value + '\n');
        return;
    }
    QByteArrayList members;
    for (const auto& [key, value] : values)
        members << jsonString(key.toUtf8()) + ':' + jsonString(value);
    cli::out('{' + members.join(',') + "}\n");
}

} // namespace

int showCommand(CommandRun& run)
{
    const EditorKind& kind = editorKind(run.args.word("kind"));
    const QString entry = run.args.word("name");
    const bool json = run.args.flag(QStringLiteral("--json"));
    run.args.noneLeft();
    const auto file = editscript::open(run.state, kind, entry);
    if (kind.sharedFile)
        file->focus(entry);
    show(run.state, kind, *file, json);
    return 0;
}
