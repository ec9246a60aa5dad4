/*
 * Edits one hero file held as a list of lines. load() finds the lines it needs in the passed
 * document before adopt() puts that document in the editor, so a refused file changes nothing.
 * Later reads look lines up afresh in the current document, while add() relies on blocks_, a cache
 * of block positions that changeDocument() drops when lines move. Named actions are split by
 * targetOf(), tested by checkAction() and end in setAppearance(), add() or remove(). heroKind()
 * ties this to the workspace: it loads a hero, then offers it the classes.
 */
#include "core/editors/HeroEditor.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/document/BlockList.h"
#include "core/editors/HeroClassEditor.h"
#include "core/editors/HeroTables.h"
#include "core/editors/Kinds.h"
#include "core/editors/SpellTables.h"
#include "core/editors/Towns.h"

#include <QDir>
#include <QFileInfo>

namespace {

using herofile::Entry;
using herofile::List;
using herolooks::Group;

// Anchors of the layout: the lines the racial skill, the attributes and the war machines
// follow, as "\t<PrimarySkill>", "\t\t<Offence>" and "\t\t<Ballista>" begin them.
enum Anchor { primarySkill = 1, offence, ballista };

// The enum values run 0, 1, 2, which lets them index emptyForms_ and blocks_, both of length
// three; a longer enum needs longer arrays.
size_t slot(List list)
{
    return static_cast<size_t>(list);
}

// These tables decide what may be added. Reading a file does not consult them, so a loaded list
// may hold identifiers that have no row.
const ValueTable& idsOf(List list)
{
    switch (list) {
    case List::Skills:
        return heroSkills();
    case List::Perks:
        return heroPerks();
    case List::Spells:
        return heroSpells();
    }
    return heroSkills();
}

// The lines of a group, in the order of its tags: the look's five lines are found by their tag
// with or without one leading tab, the stand and the trail by "\t<Selection" and "\t<Trace".
QList<int> appearanceLines(const LineDocument& doc, Group group)
{
    QList<int> out;
    // Callers use the result by position, so the order of the tags has to be kept. A missing tag
    // throws, which means the list has one line for each tag.
    for (const QByteArray& tag : herolooks::tags(group)) {
        const QByteArray tabbed = "\t<" + tag;
        out << (group == Group::Look ? herofile::require(doc, {tabbed, tabbed.mid(1)}, tag)
                                     : herofile::require(doc, {tabbed}, tag));
    }
    return out;
}

// The line a group is recognised by: the arena character for the look.
int recognisedLine(const LineDocument& doc, Group group)
{
    const QList<int> lines = appearanceLines(doc, group);
    // The index is a position in herolooks::tags(Group::Look); a change of order there has to be
    // followed here.
    return group == Group::Look ? lines[2] : lines[0];
}

// The file name the face texture refers to, less its extensions; a name ending in a size
// ("Face_Isabel_128x128") gives the part after its last "_" once the size is cut.
QString faceName(const QByteArray& line)
{
    const qsizetype href = line.indexOf("href=\"");
    // An empty result makes load() fall back on the internal name.
    if (href < 0)
        return {};
    QByteArray path = line.mid(href + 6);
    path.truncate(path.indexOf('"') < 0 ? path.size() : path.indexOf('"'));
    // The part after '#' goes before the last '/' is sought, as it may hold slashes itself:
    // "/A/Face_Isabel_128x128.x.xdb#y(/z)" must give "Face_Isabel_128x128", not "z)".
    path.truncate(path.indexOf('#') < 0 ? path.size() : path.indexOf('#'));
    QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    name.truncate(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    if (name.endsWith('8')) {
        // "_128x128" is eight characters, so "Face_Isabel_128x128" becomes "Face_Isabel" and then
        // "Isabel". With no "_" left, lastIndexOf gives -1 and the whole remainder is kept.
        name.chop(8);
        name = name.mid(name.lastIndexOf('_') + 1);
    }
    return QString::fromUtf8(name);
}

[[noreturn]] void notOneOf(const QString& action, const QString& what, const QString& value, const QStringList& rows)
{
    throw UsageError(QStringLiteral("%1: \"%2\" is not %3; it is one of: %4.")
                         .arg(action, value, what, rows.join(QStringLiteral(", "))));
}

[[noreturn]] void notAMastery(const QByteArray& mastery)
{
    throw UsageError(text::pick(QStringLiteral("\"%1\" nie jest poziomem; poziomy: %2."),
                                QStringLiteral("\"%1\" is not a mastery; the masteries are: %2."))
                         .arg(QString::fromUtf8(mastery), skillMasteries().ids().join(", ")));
}

// Throws UsageError for an entry that the list cannot take: an identifier of no row, or a
// mastery the level limit forbids.
void checkEntry(List list, const Entry& entry)
{
    const std::optional<int> row = idsOf(list).rowOf(entry.id);
    if (!row)
        throw UsageError(text::pick(QStringLiteral("\"%1\" nie jest pozycją tej listy."),
                                    QStringLiteral("\"%1\" is not an entry of this list."))
                             .arg(QString::fromUtf8(entry.id)));
    // Perks and spells have no mastery, so a known identifier is all they need.
    if (list != List::Skills)
        return;
    const std::optional<int> mastery = skillMasteries().rowOf(entry.mastery);
    if (!mastery)
        notAMastery(entry.mastery);
    // The limit is asked for the mastery it would allow this skill. Any difference refuses the
    // entry instead of quietly writing another level than the one asked for.
    if (limitedMastery(*row, *mastery) != *mastery) {
        throw UsageError(text::pick(QStringLiteral("%1 to zwykła umiejętność: poziom %2 przysługuje tylko "
                                                   "umiejętności rasowej."),
                                    QStringLiteral("%1 is a common skill: the mastery %2 goes only with a "
                                                   "racial skill."))
                             .arg(QString::fromUtf8(entry.id), QString::fromUtf8(entry.mastery)));
    }
}

// What an action names: the group of look, stand or trail, or the list an add or remove edits,
// with the entry its value gives (only a skill's add gives a mastery).
struct Target {
    // At most one of group and list is set. Both stay empty for an action this editor does not
    // know, which act() then hands to its base class.
    std::optional<Group> group;
    std::optional<List> list;
    bool adds = false;
    Entry entry;
};

Target targetOf(const QString& action, const QString& value)
{
    Target out;
    // The position in this list is used as an index into herolooks::groups, so the two must keep
    // the same order; the same holds for the list names below and herofile::lists.
    const int group = QStringList{"look", "stand", "trail"}.indexOf(action);
    if (group >= 0) {
        out.group = herolooks::groups[group];
        return out;
    }
    // section('-', 1) takes what follows the first dash: "remove-perk" gives "perk", index 1. The
    // second test is needed because "other-perk" would give the same index without being an
    // action.
    const int list = QStringList{"skill", "perk", "spell"}.indexOf(action.section('-', 1));
    if (list < 0 || !HeroEditor::actionNames().contains(action))
        return out;
    out.list = herofile::lists[list];
    out.adds = action.startsWith(QStringLiteral("add-"));
    out.entry.id = value.toUtf8();
    if (out.list == List::Skills && out.adds) {
        // Only the first colon splits: "A:B:C" gives the identifier "A" and the mastery "B:C",
        // which checkEntry() then looks up as a whole.
        const qsizetype colon = value.indexOf(':');
        if (colon < 0)
            throw UsageError(QStringLiteral("add-skill takes SKILL:MASTERY, not \"%1\".").arg(value));
        out.entry = {value.left(colon).toUtf8(), value.mid(colon + 1).toUtf8()};
    }
    return out;
}

} // namespace

const FieldTable& HeroEditor::table()
{
    // The number beside an anchor is a distance in lines from it: Offence is at 0 and Knowledge at
    // 3, so those four lines must stand together in this order. Fields given by prefix do not
    // depend on their neighbours.
    static const FieldTable fields{
        moreRowsField(rowsField("class", "Class", withPrefix("\t<Class"), heroClasses()),
                      "a class of GameMechanics/RefTables/HeroClass.xdb"),
        blankOrRowsField("specialization", "Specialization", withPrefix("\t<Specialization"), heroSpecializations()),
        // Only inside <PrimarySkill>: the skill list holds lines of the same tags.
        rowsField("racial-skill", "SkillID", insideAnchor(primarySkill, 2), racialSkills()),
        rowsField("racial-skill-level", "Mastery", insideAnchor(primarySkill, 1), masteryLevels()),
        rowsField("town", "TownType", withPrefix("\t<TownType"), heroTownTypes()),
        numberField("attack", "Offence", fromAnchor(offence, 0)),
        numberField("defence", "Defence", fromAnchor(offence, 1)),
        numberField("spell-power", "Spellpower", fromAnchor(offence, 2)),
        numberField("knowledge", "Knowledge", fromAnchor(offence, 3)),
        // The game's hero files also spell them "True".
        anyCaseFlagField("ballista", "Ballista", fromAnchor(ballista, 0)),
        anyCaseFlagField("first-aid-tent", "FirstAidTent", fromAnchor(ballista, 1)),
        anyCaseFlagField("ammo-cart", "AmmoCart", fromAnchor(ballista, 2)),
    };
    return fields;
}

QString HeroEditor::listFolder(int townRow)
{
    return QStringLiteral("MapObjects/") + towns::rows(towns::Kind::Heroes).at(townRow).folder;
}

void HeroEditor::load(LineDocument doc, int townRow, const QString& inTown)
{
    const QString path = doc.origin();
    // The positions in this array match the Anchor values, with 0 filling the unnamed first place;
    // a new anchor has to be added to both in the same order.
    const Layout layout{{0, herofile::require(doc, {"\t<PrimarySkill"}, "PrimarySkill"),
                         herofile::require(doc, {"\t\t<Offence"}, "Offence"),
                         herofile::require(doc, {"\t\t<Ballista"}, "Ballista")}};
    const int face = herofile::require(doc, {"\t<FaceTexture"}, "FaceTexture");
    for (const Group group : herolooks::groups)
        appearanceLines(doc, group);
    std::array<std::optional<QByteArray>, 3> emptyForms;
    for (const List list : herofile::lists) {
        // Read for its checks alone. add() later trusts that the entries are whole and does not go
        // through them again.
        herofile::read(doc, list);
        const BlockList block = herofile::open(doc, list);
        // The line is kept with its own spelling and indent, because remove() hands it back to the
        // block when the list may become empty again.
        if (block.isEmptyForm())
            emptyForms[slot(list)] = doc.line(block.line());
    }
    // Has to be taken before the document is moved into adopt() on the next line.
    const QString faceGives = faceName(doc.line(face));
    adopt(std::move(doc), path, layout);
    townRow_ = townRow;
    inTown_ = inTown.isEmpty() ? QFileInfo(path).fileName() : inTown;
    tableClasses_.clear();
    emptyForms_ = emptyForms;
    // Cached blocks hold line numbers of the former document and would point at wrong lines in the
    // new one.
    blocks_ = {};
    // name() is built from path(), so this must follow adopt(). For "Nikolay" the internal name is
    // used whatever the face texture says.
    heroName_ = faceGives.isEmpty() || name() == QStringLiteral("Nikolay") ? name() : faceGives;
}

void HeroEditor::offerClasses(const QStringList& classes)
{
    // Each call replaces the former offer. Classes that already have a row are left out, so the
    // field does not list them twice.
    tableClasses_.clear();
    for (const QString& heroClass : classes) {
        if (!heroClasses().rowOf(heroClass.toUtf8()))
            tableClasses_ << heroClass.toUtf8();
    }
}

QList<QByteArray> HeroEditor::moreRows(const QString& key) const
{
    return key == QStringLiteral("class") ? tableClasses_ : QList<QByteArray>();
}

QString HeroEditor::name() const
{
    const QString entry = QFileInfo(path()).fileName();
    const QString suffix = QString::fromLatin1(fileSuffix);
    // "Duncan.(AdvMapHeroShared).xdb" gives "Duncan"; a file without the suffix gets the base
    // class's name.
    return entry.endsWith(suffix) ? entry.chopped(suffix.size()) : EditedFile::name();
}

QList<Entry> HeroEditor::entries(List list) const
{
    return isLoaded() ? herofile::read(document(), list) : QList<Entry>();
}

void HeroEditor::add(List list, const Entry& entry)
{
    // Both checks come before blockOf() and the change, so a refused entry leaves the document and
    // the cache as they were.
    requireLoaded();
    checkEntry(list, entry);
    // Every entry was checked when the file was read, and every one added since is whole: the
    // entry goes in in place, at the cost of its own lines.
    BlockList& block = blockOf(list);
    const QList<QByteArray> lines = herofile::entryLines(document(), block, list, entry);
    // Taken before the insertion, which moves the end of the block: it is the old end that tells
    // which other blocks lie below.
    const int end = block.end();
    const int grown = changeInPlace(end, [&](LineDocument& doc) { return block.insert(doc, block.count(), lines); });
    for (std::optional<BlockList>& other : blocks_) {
        if (other && &*other != &block && other->line() >= end)
            other->shift(grown);
    }
}

BlockList& HeroEditor::blockOf(List list)
{
    std::optional<BlockList>& block = blocks_[slot(list)];
    if (!block)
        block = herofile::open(document(), list);
    return *block;
}

void HeroEditor::changeDocument(LineDocument doc, int from, int delta)
{
    replaceDocument(std::move(doc), from, delta);
    // Cached blocks are found again on next use once lines have moved. A change with delta 0
    // replaces lines one for one, so the cached positions still hold.
    if (delta != 0)
        blocks_ = {};
}

void HeroEditor::remove(List list, int index)
{
    requireLoaded();
    // Checks every entry before anything is deleted; the list it returns is not used.
    herofile::read(document(), list);
    // The removal works on a copy, so an error on the way leaves the editor's document untouched.
    LineDocument doc = document();
    BlockList block = herofile::open(doc, list);
    // Read before remove() shrinks the block, as changeDocument() needs the place from which the
    // old lines moved.
    const int end = block.end();
    const int shrunk = block.remove(doc, index, emptyForms_[slot(list)]);
    changeDocument(std::move(doc), end, -shrunk);
}

void HeroEditor::setSkill(int index, const Entry& entry)
{
    requireLoaded();
    // value() gives an empty entry for an index out of range; such an index is refused later, in
    // rewriteSkill().
    const Entry was = entries(List::Skills).value(index);
    // Only a changed part is checked. A skill that came from the file without a row can thus keep
    // its identifier while its mastery is edited, and the other way round.
    if (entry.id != was.id && !heroSkills().rowOf(entry.id))
        throw UsageError(text::pick(QStringLiteral("\"%1\" nie jest umiejętnością; umiejętności: %2."),
                                    QStringLiteral("\"%1\" is not a skill; the skills are: %2."))
                             .arg(QString::fromUtf8(entry.id), heroSkills().ids().join(", ")));
    if (entry.mastery != was.mastery && !skillMasteries().rowOf(entry.mastery))
        notAMastery(entry.mastery);
    LineDocument doc = document();
    herofile::rewriteSkill(doc, index, entry);
    changeDocument(std::move(doc), 0, 0);
}

std::optional<int> HeroEditor::appearance(Group group) const
{
    if (!isLoaded())
        return std::nullopt;
    return herolooks::recognise(group, document().lineView(recognisedLine(document(), group)));
}

void HeroEditor::setAppearance(Group group, int row)
{
    requireLoaded();
    // The row is checked before the lines are sought, and all replacements go into a copy that is
    // taken over at the end, so the group changes as a whole or not at all.
    if (row < 0 || row >= herolooks::rowCount(group))
        throw UsageError(text::pick(QStringLiteral("Tabela nie ma wiersza %1."), QStringLiteral("There is no row %1."))
                             .arg(row));
    LineDocument doc = document();
    const QList<int> at = appearanceLines(doc, group);
    const QList<QByteArray> lines = herolooks::lines(group, row);
    for (int i = 0; i < at.size(); ++i)
        doc.setLine(at[i], lines[i]);
    changeDocument(std::move(doc), 0, 0);
}

QStringList HeroEditor::actionNames()
{
    return {"look",       "stand",     "trail",        "add-skill", "remove-skill",
            "add-perk",   "remove-perk", "add-spell",  "remove-spell"};
}

void HeroEditor::checkAction(const QString& action, const QString& value)
{
    const Target what = targetOf(action, value);
    if (what.group) {
        // Tested here so that act() can dereference rowNamed() after calling this.
        if (!herolooks::rowNamed(*what.group, value))
            notOneOf(action, QStringLiteral("a row of the table"), value, herolooks::names(*what.group));
        return;
    }
    // An entry is removed by its identifier, whichever it is.
    if (!what.list || !what.adds)
        return;
    // checkEntry() would refuse the identifier too, but this message also lists the identifiers
    // that can be given.
    if (!idsOf(*what.list).rowOf(what.entry.id))
        notOneOf(action, QStringLiteral("an entry of the list"), QString::fromUtf8(what.entry.id), idsOf(*what.list).ids());
    checkEntry(*what.list, what.entry);
}

void HeroEditor::act(const QString& action, const QString& value)
{
    const Target what = targetOf(action, value);
    if (!what.group && !what.list)
        return EditedFile::act(action, value);
    // Runs before a loaded hero is asked for, so a bad value is reported as such even with no file
    // open.
    checkAction(action, value);
    if (what.group)
        return setAppearance(*what.group, *herolooks::rowNamed(*what.group, value));
    if (what.adds)
        return add(*what.list, what.entry);
    requireLoaded();
    const QList<Entry> present = entries(*what.list);
    for (int i = 0; i < present.size(); ++i) {
        // Removes the first match and returns; a duplicate further down stays until the action is
        // given again.
        if (present[i].id == what.entry.id)
            return remove(*what.list, i);
    }
    throw KeldorianError(QStringLiteral("%1: the hero has no entry \"%2\"; nothing was written.").arg(action, value));
}

FieldValues HeroEditor::readOnlyValues() const
{
    FieldValues out;
    for (const Group group : herolooks::groups) {
        const std::optional<int> row = appearance(group);
        // An unrecognised group still gets its key, with an empty value, so the set of keys is the
        // same for any hero.
        out.append({herolooks::key(group),
                    row ? herolooks::names(group).at(*row).toUtf8() : QByteArray()});
    }
    out.append({QStringLiteral("name"), heroName_.toUtf8()});
    for (const auto& [key, entries] : lists())
        out.append({key, QByteArrayList(entries.cbegin(), entries.cend()).join(',')});
    return out;
}

FieldLists HeroEditor::lists() const
{
    FieldLists out;
    for (const List list : herofile::lists) {
        QList<QByteArray> texts;
        // Skills are written "ID:MASTERY", the form add-skill takes, so a value shown here can be
        // given back to that action.
        for (const Entry& entry : entries(list))
            texts << (list == List::Skills ? entry.id + ':' + entry.mastery : entry.id);
        out.append({herofile::listKey(list), texts});
    }
    return out;
}

QString HeroEditor::gamePath() const
{
    requireLoaded();
    return folders::join(listFolder(townRow_), inTown_);
}

namespace {

EditorKind heroKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("hero");
    kind.nameForm = QStringLiteral("TOWN/FILE");
    kind.example = QStringLiteral("Haven/Duncan.(AdvMapHeroShared).xdb");
    kind.fields = &HeroEditor::table;
    kind.texts = TextTags{{}, "Editable", "NameFileRef", {"BiographyFileRef"}};
    kind.actions = HeroEditor::actionNames();
    kind.checkAction = &HeroEditor::checkAction;
    kind.listOptions = {{QStringLiteral("town"), [] { return towns::folderNames(towns::Kind::Heroes); }}};
    kind.list = [](const Workspace& state, const QMap<QString, QString>& options) {
        const int row = towns::rowNamed(towns::Kind::Heroes, options.value("town"));
        return entries::listedTown(state, towns::Kind::Heroes, row, HeroEditor::listFolder(row));
    };
    // The lambda outlives this function, so it captures kind by value. The copy holds what was set
    // above, but not load or open.
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        const entries::InTown at = entries::inTown(entry, kind, towns::Kind::Heroes);
        auto& hero = dynamic_cast<HeroEditor&>(editor);
        hero.load(entries::document(state, folders::join(HeroEditor::listFolder(at.row), at.path)), at.row, at.path);
        // Must follow load(), which clears the offered classes.
        hero.offerClasses(HeroClassEditor::classesFor(state));
    };
    // Comes last so that the kind passed on already has its load function.
    kind.open = entries::opening<HeroEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::hero{80, &heroKind};
