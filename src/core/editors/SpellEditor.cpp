/*
 * Edits spell files whose fields are found by the beginning of their lines, and ties each spell to
 * one of a fixed set of folders. List names are turned into folders in one place, which both the
 * listing and the loading of entries go through. Saving takes the opposite way and matches the
 * folder of the loaded path against the same set. Edits pass a check of the school before they
 * reach the base class.
 */
#include "core/editors/SpellEditor.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"
#include "core/editors/MagicTables.h"

#include <QDir>
#include <QFileInfo>

const ValueTable& SpellEditor::schools()
{
    static const ValueTable table{
        {"Magia Mroku", "MAGIC_SCHOOL_DARK"},
        {"Magia Zniszczenia", "MAGIC_SCHOOL_DESTRUCTIVE"},
        {"Magia Światła", "MAGIC_SCHOOL_LIGHT"},
        {"Magia Przywoływania", "MAGIC_SCHOOL_SUMMONING"},
    };
    return table;
}

const QStringList& SpellEditor::schoolFolders()
{
    static const QStringList folders{QStringLiteral("DarkMagic"), QStringLiteral("DestructiveMagic"),
                                     QStringLiteral("LightMagic"), QStringLiteral("SummoningMagic")};
    return folders;
}

// The adventure list comes first, so the school folders follow from row 1 on: "DarkMagic" is row 1
// here but row 0 in schoolFolders().
QStringList SpellEditor::listNames()
{
    return QStringList{adventureListName()} + schoolFolders();
}

// Names must match exactly, capitals included: "LightMagic" gives the folder of that name under
// combatFolder(), "lightmagic" gives nothing. The adventure folder lies beside combatFolder(), not
// inside it, hence its own case.
std::optional<QString> SpellEditor::relativeFolder(const QString& listName)
{
    if (listName == adventureListName())
        return adventureFolder();
    if (schoolFolders().contains(listName))
        return folders::join(combatFolder(), listName);
    return std::nullopt;
}

QString SpellEditor::listFolder(const QString& listName)
{
    const std::optional<QString> relative = relativeFolder(listName);
    if (!relative) {
        // The pages name only folders of the list: an unknown one comes from the command line.
        throw UsageError(QStringLiteral("Unknown spell folder \"%1\"; folders: %2.")
                             .arg(listName, listNames().join(QStringLiteral(", "))));
    }
    return *relative;
}

const FieldTable& SpellEditor::table()
{
    // The tab is part of each prefix, so a tag of the same name nested deeper, behind two tabs, is
    // not taken for the field. The adventure school is passed separately because schools() has no
    // row for it.
    static const FieldTable fields{
        rowsField("level", "Level", withPrefix("\t<Level>"), magicLevels()),
        rowsField("school", "MagicSchool", withPrefix("\t<MagicSchool>"), schools(), adventureSchool),
        numberField("required-hero-level", "RequiredHeroLevel", withPrefix("\t<RequiredHeroLevel>")),
        numberField("mana", "TrainedCost", withPrefix("\t<TrainedCost>")),
        rowsField("element", "Element", withPrefix("\t<Element>"), magicElements()),
    };
    return fields;
}

void SpellEditor::edit(const FieldValues& values)
{
    // All values are checked before the base class sees any of them, so a refused school also
    // holds back the other fields given with it. Passing the adventure school again for an
    // adventure spell is no change and goes through. The test reads the school the spell holds
    // now, so it has to run before the edit.
    for (const auto& [key, value] : values) {
        if (key == QStringLiteral("school") && isAdventureSpell() && value != adventureSchool) {
            throw KeldorianError(text::pick(QStringLiteral("%1: zaklęcie mapy przygody nie należy do żadnej szkoły "
                                                           "magii; jego szkoła zostaje %2. Nic nie zapisano."),
                                            QStringLiteral("%1: an adventure-map spell belongs to no school of "
                                                           "magic; its school stays %2. Nothing was written."))
                                     .arg(document().shownName(), QString::fromLatin1(adventureSchool)));
        }
    }
    EditedFile::edit(values);
}

QString SpellEditor::gamePath() const
{
    requireLoaded();
    // The folder the spell came from, whatever the list shows now.
    const QString loadedFrom = QFileInfo(path()).path();
    // The slash put before the folder makes the match begin at a whole folder name. A spell loaded
    // from "/work/GameMechanics/Spell/Combat_Spells/LightMagic" gets that path from
    // "GameMechanics" on, followed by its file name.
    for (const QString& listName : listNames()) {
        // Dereferenced without a test because relativeFolder() knows every name listNames()
        // returns; a name added to one must be added to the other.
        const QString relative = *relativeFolder(listName);
        if (loadedFrom.endsWith('/' + relative))
            return folders::join(relative, QFileInfo(path()).fileName());
    }
    throw NothingWritten(text::pick(QStringLiteral("Nie zapisano zaklęcia: folder \"%1\", z którego je wczytano, "
                                                   "nie jest folderem zaklęć."),
                                    QStringLiteral("The spell was not saved: the folder \"%1\" it was loaded from "
                                                   "is not a spell folder."))
                             .arg(QDir::toNativeSeparators(loadedFrom)));
}

namespace {

EditorKind spellKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("spell");
    kind.nameForm = QStringLiteral("SCHOOL/FILE");
    kind.example = QStringLiteral("LightMagic/Haste.xdb");
    kind.fields = &SpellEditor::table;
    kind.texts = TextTags{{}, {}, "NameFileRef", {"LongDescriptionFileRef", "DescriptionFileRef"}};
    kind.listOptions = {{QStringLiteral("school"), &SpellEditor::listNames}};
    kind.list = [](const Workspace& state, const QMap<QString, QString>& options) {
        // Without a "school" option the name is empty, which is no list name, so listFolder()
        // throws the UsageError that shows the valid ones.
        return entries::listed(state, SpellEditor::listFolder(options.value(QStringLiteral("school"))));
    };
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        // "LightMagic/Haste.xdb" is taken apart into the list name and the file name. An unknown
        // list name throws in listFolder() before any document is read, and the editor is left as
        // it was.
        const auto [school, name] = entries::split(entry, kind);
        dynamic_cast<SpellEditor&>(editor).load(
            entries::document(state, folders::join(SpellEditor::listFolder(school), name)));
    };
    kind.open = entries::opening<SpellEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::spell{40, &spellKind};
