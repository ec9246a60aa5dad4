/*
 * Turns table rows into the reference lines of a hero file and finds the row again from such a
 * line. The index of a row in looks, stands or trails is the row number callers pass in and get
 * back, so table order matters throughout. lines() writes a row out through reference(); scan()
 * goes the other way, searching a line for the keys that keys() gathers, and recognise() adds the
 * stand that has no key. rowCount() and rowNamed() both rest on names(), which keeps their
 * numbering the same. The tables are constant, so no call depends on an earlier one.
 */
#include "core/editors/HeroLooks.h"

#include <QString>

#include <array>

namespace herolooks {
namespace {

struct Look {
    const char* caption;
    // The first six characters after the folder in the arena line that lines() writes. A short
    // name borrows from the ending: Rolf gives "Rolf.(" out of Rolf.(Character).xdb.
    const char* key;
    const char* character; // the arena and adventure characters' name
    const char* visual;    // the combat visual's name
    // Written out as it stands, like animSet, whereas character and visual are completed with a
    // folder and an ending in lines().
    const char* model;
    const char* animSet;
};

// The first seven rows, the class looks, are written without a leading tab.
constexpr int classLookCount = 7;

// Models, animation sets and visuals repeat between rows: Knight and Godric share all three, and
// only character and key tell them apart. Keys and character names must therefore stay unique. A
// row inserted among the first seven also moves the boundary that classLookCount marks.
const std::array<Look, 29> looks{{
    {"Rycerz", "Knight", "Knight", "Knight", "/_(Model)/Heroes/Knight_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb"},
    {"Łowca", "Ranger", "Ranger", "Ranger", "/Characters/Heroes/Ranger_LOD.xdb",
     "/Characters/Heroes/Ranger_LOD-adv.xdb"},
    {"Lord Demonów", "DemonL", "DemonLord", "Demon_Lord", "/_(Model)/Heroes/DemonLord_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/DemonLord-adv.(AnimSet).xdb"},
    {"Nekromanta", "Necrom", "Necromancer", "Necromancer", "/_(Model)/Heroes/Knight_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb"},
    {"Czarnoksiężnik", "Warloc", "Warlock", "Warlock", "/_(Model)/Heroes/DemonLord_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/DemonLord_LOD-adv.(AnimSet).xdb"},
    {"Czarodziej", "Wizard", "Wizard", "Wizard", "/Characters/Heroes/Wizard_LOD.xdb",
     "/Characters/Heroes/Wizard_LOD-adv.xdb"},
    {"Kapłan Runów", "RuneMa", "RuneMage", "Runemage", "/Characters/Heroes/RuneMage_LOD.xdb",
     "/Characters/Heroes/RuneMage_LOD-adv.xdb"},
    {"Duncan (Rycerz)", "Duncan", "Duncan", "Knight", "/Characters/Heroes/Duncan_LOD.xdb",
     "/Characters/Heroes/Duncan_LOD-adv.xdb"},
    {"Freyda (Rycerz)", "Freyda", "Freyda", "Knight", "/Characters/Heroes/Freyda_LOD.xdb",
     "/Characters/Heroes/Freyda_LOD-adv.xdb"},
    {"Godric (Rycerz)", "Godric", "Godric", "Knight", "/_(Model)/Heroes/Knight_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb"},
    {"Izabela (Rycerz)", "Isabel", "Isabel", "Knight", "/Characters/Heroes/Isabel_LOD.xdb",
     "/Characters/Heroes/Isabel_LOD-adv.xdb"},
    {"Laszlo (Rycerz)", "Lazlo.", "Lazlo", "Knight", "/Characters/Heroes/Lazlo_LOD.xdb",
     "/Characters/Heroes/Lazlo_LOD-adv.xdb"},
    {"Zehir (Czarodziej)", "Zehir.", "Zehir", "Wizard", "/Characters/Heroes/Zehir_LOD.xdb",
     "/Characters/Heroes/Zehir_LOD-adv.xdb"},
    {"Agrael (Lord Demonów)", "Agrael", "Agrael_mounted", "Agrael", "/Characters/Heroes/Agrael_mounted_LOD.xdb",
     "/Characters/Heroes/Agrael_mounted_LOD-adv.xdb"},
    {"Biara (Lord Demonów)", "Biara.", "Biara", "Biara", "/Characters/Heroes/Biara_LOD.xdb",
     "/Characters/Heroes/Biara_LOD-adv.xdb"},
    {"Sovereign (Lord Demonów)", "Demon_", "Demon_Sovereign", "Demon_Sovereign",
     "/Characters/Heroes/Demon_Sovereign_LOD.xdb", "/Characters/Heroes/Demon_Sovereign_LOD-adv.xdb"},
    {"Veyer (Lord Demonów)", "Veyer.", "Veyer", "Demon_Lord", "/Characters/Heroes/Veyer_LOD.xdb",
     "/Characters/Heroes/Veyer_LOD-adv.xdb"},
    {"Giovanni (Nekromanta)", "Lord_G", "Lord_Giovanni", "Demon_Lord", "/Characters/Heroes/Lord_Giovanni.xdb",
     "/Characters/Heroes/Lord_Giovanni_LOD-adv.xdb"},
    {"Nikolay (Nekromanta)", "Nikola", "NikolayVampire", "Necromancer", "/Characters/Heroes/NikolayVampire_LOD.xdb",
     "/Characters/Heroes/NikolayVampire_LOD-adv.xdb"},
    {"Raelag (Czarnoksiężnik)", "Raelag", "Raelag", "Warlock", "/Characters/Heroes/Raelag_LOD.xdb",
     "/Characters/Heroes/Raelag_LOD-adv.xdb"},
    {"Ilaya (Czarnoksiężnik)", "Ilaya.", "Ilaya", "Warlock", "/Characters/Heroes/Ilaya_LOD.xdb",
     "/Characters/Heroes/Ilaya_LOD-adv.xdb"},
    {"Thralsai (Czarnoksiężnik)", "Thrals", "Thralsai", "Warlock", "/Characters/Heroes/Thralsai_LOD.xdb",
     "/Characters/Heroes/Thralsai_LOD-adv.xdb"},
    {"Rolf (Kapłan Runów)", "Rolf.(", "Rolf", "Rolf", "/Characters/Heroes/Rolf_LOD.xdb",
     "/Characters/Heroes/Rolf_LOD-adv.xdb"},
    {"Wulfstan (Kapłan Runów)", "Wolfst", "Wolfstan", "Wulfstan", "/Characters/Heroes/Wolfstan_LOD.xdb",
     "/Characters/Heroes/Wolfstan_LOD-adv.xdb"},
    {"Tolghar (Kapłan Runów)", "Tolgha", "Tolghar", "Runemage", "/Characters/Heroes/Tolghar_LOD.xdb",
     "/Characters/Heroes/Tolghar_LOD-adv.xdb"},
    {"Rycerz Renegat", "Renega", "Renegade_Hero", "Knight", "/_(Model)/Heroes/Knight_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb"},
    {"Shadya (Czarnoksiężnik)", "Shadya", "Shadya", "Warlock", "/_(Model)/Heroes/DemonLord_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/DemonLord_LOD-adv.(AnimSet).xdb"},
    {"Findan (Mściciel)", "Findan", "Findan", "Ranger", "/Characters/Heroes/Ranger_LOD.xdb",
     "/Characters/Heroes/Ranger_LOD-adv.xdb"},
    {"Markal (Nekromanta)", "Markal", "Markal(Berein)", "Necromancer", "/_(Model)/Heroes/Knight_LOD.(Model).xdb",
     "/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb"},
}};

// A stand or a trail: one line, referring to path.
struct Mark {
    const char* caption;
    // Null in the row without a stand, which keys() therefore leaves out.
    const char* key;
    const char* name;
    // Null where there is nothing to refer to; lines() then writes the empty element instead of a
    // reference.
    const char* path;
};

// The row without a key has to stay last, at index 8, which is noStandRow. Since keys() skips it,
// a keyless row higher up would shift the numbers scan() returns for the rows below it.
const std::array<Mark, 9> stands{{
    {"Rycerz", "Knight", "Knight", "/_(Model)/Heroes/Knight_Path/Symbol.(Model).xdb"},
    {"Łowca", "Ranger", "Ranger", "/_(Model)/Heroes/Ranger_Path/Symbol.xdb"},
    {"Lord Demonów", "DemonL", "DemonLord", "/_(Model)/Heroes/DemonLord_Path/Symbol.(Model).xdb"},
    {"Nekromanta", "Necrom", "Necromancer", "/_(Model)/Heroes/Necromancer_Path/Symbol.xdb"},
    {"Czarnoksiężnik", "Warloc", "Warlock", "/_(Model)/Heroes/Warlock_Path/Symbol.xdb"},
    {"Czarodziej", "Wizard", "Wizard", "/_(Model)/Heroes/Wizard_Path/Symbol.xdb"},
    {"Kapłan Runów", "RuneMa", "RuneMage", "/_(Model)/Heroes/RuneMage_Path/Symbol.xdb"},
    {"Podstawka z Edycji Kolekcjonerskiej", "Collec", "Collector",
     "/_(Model)/Heroes/Collector_Edition_Path/Collectors_Edition_Symbol.xdb"},
    {"Bez Podstawki", nullptr, "None", nullptr},
}};

// Each key is the start of the file name in path; Haven has five letters, so its key takes in the
// dot.
const std::array<Mark, 7> trails{{
    {"Rycerz", "Haven.", "Haven", "/MapObjects/_(AdvMapHeroTraceSet)/Haven.xdb"},
    {"Łowca", "Rampar", "Rampart", "/MapObjects/_(AdvMapHeroTraceSet)/Rampart.xdb"},
    {"Czarodziej", "Academ", "Academy", "/MapObjects/_(AdvMapHeroTraceSet)/Academy.xdb"},
    {"Lord Demonów", "Infern", "Inferno", "/MapObjects/_(AdvMapHeroTraceSet)/Inferno.xdb"},
    {"Nekromanta", "Necrop", "Necropolis", "/MapObjects/_(AdvMapHeroTraceSet)/Necropolis.xdb"},
    {"Czarnoksiężnik", "Dungeo", "Dungeon", "/MapObjects/_(AdvMapHeroTraceSet)/Dungeon.xdb"},
    {"Kapłan Runów", "Fortre", "Fortress", "/MapObjects/_(AdvMapHeroTraceSet)/Fortress.(AdvMapHeroTraceSet).xdb"},
}};

// Every key in the tables has this length. scan() cuts pieces of exactly this size, so a key of
// five or seven characters would never equal one.
constexpr int keyLength = 6;

// "<Tag href="path#xpointer(/Root)"/>" after indent.
QByteArray reference(const QByteArray& indent, const char* tag, const QByteArray& path, const char* root)
{
    // Nothing is escaped here: tag, path and root must hold no quotes or markup characters, as is
    // the case for the strings in the tables.
    return indent + '<' + tag + " href=\"" + path + "#xpointer(/" + root + ")\"/>";
}

// The rows' keys of a group, in table order; the stand without a key has none.
QList<QByteArray> keys(Group group)
{
    QList<QByteArray> out;
    switch (group) {
    case Group::Look:
        for (const Look& look : looks)
            out << look.key;
        break;
    case Group::Stand:
        for (const Mark& stand : stands) {
            // Nine stands give eight keys, and the index of each key still equals its row number
            // because the skipped row is the last.
            if (stand.key)
                out << stand.key;
        }
        break;
    case Group::Trail:
        for (const Mark& trail : trails)
            out << trail.key;
        break;
    }
    return out;
}

// Serves both Mark tables, whatever their length; the member pointer chooses the column. A null
// text would become an empty entry and not be dropped, so the result always has N items.
template <size_t N>
QStringList markTexts(const std::array<Mark, N>& marks, const char* Mark::*text)
{
    QStringList out;
    for (const Mark& mark : marks)
        out << QString::fromUtf8(mark.*text);
    return out;
}

} // namespace

int rowCount(Group group)
{
    // Counted from names() and not from keys(), so the row without a stand is included: 9 for the
    // stands.
    return static_cast<int>(names(group).size());
}

QStringList captions(Group group)
{
    switch (group) {
    case Group::Look: {
        // Look rows need a loop of their own, as markTexts() takes only Mark rows.
        QStringList out;
        for (const Look& look : looks)
            out << QString::fromUtf8(look.caption);
        return out;
    }
    case Group::Stand:
        return markTexts(stands, &Mark::caption);
    case Group::Trail:
        return markTexts(trails, &Mark::caption);
    }
    return {};
}

QStringList names(Group group)
{
    switch (group) {
    case Group::Look: {
        QStringList out;
        // The character name identifies a look, while visual would not: Duncan, Freyda and Godric
        // all have the visual Knight.
        for (const Look& look : looks)
            out << QString::fromUtf8(look.character);
        return out;
    }
    case Group::Stand:
        return markTexts(stands, &Mark::name);
    case Group::Trail:
        return markTexts(trails, &Mark::name);
    }
    return {};
}

std::optional<int> rowNamed(Group group, const QString& name)
{
    // The comparison is exact and case-sensitive: "Duncan" gives row 7, "duncan" gives -1.
    const qsizetype row = names(group).indexOf(name);
    return row < 0 ? std::nullopt : std::optional<int>(static_cast<int>(row));
}

QList<QByteArray> tags(Group group)
{
    switch (group) {
    case Group::Look:
        // lines() returns its five lines in this same order, so a change to one list has to be
        // made in the other.
        return {"Model", "AnimSet", "HeroCharacterArena", "HeroCharacterAdventure", "CombatVisual"};
    case Group::Stand:
        return {"Selection"};
    case Group::Trail:
        return {"Trace"};
    }
    return {};
}

QList<QByteArray> lines(Group group, int row)
{
    switch (group) {
    case Group::Look: {
        // at() throws std::out_of_range for a row past the table. A negative row turns into a huge
        // size_t and ends the same way.
        const Look& look = looks.at(static_cast<size_t>(row));
        // Row 6, RuneMage, is the last without a tab; row 7, Duncan, is the first with one.
        const QByteArray indent = row < classLookCount ? "" : "\t";
        // The common start of both character paths. For Duncan the arena line gets
        // Duncan.(Character).xdb and the adventure line Duncan_LOD.(Character).xdb.
        const QByteArray character = QByteArray("/Characters/Heroes/") + look.character;
        return {
            reference(indent, "Model", look.model, "Model"),
            reference(indent, "AnimSet", look.animSet, "AnimSet"),
            reference(indent, "HeroCharacterArena", character + ".(Character).xdb", "Character"),
            reference(indent, "HeroCharacterAdventure", character + "_LOD.(Character).xdb", "Character"),
            reference(indent, "CombatVisual", QByteArray("/GameMechanics/CreatureVisual/Heroes/") + look.visual + ".xdb",
                      "CreatureVisual"),
        };
    }
    case Group::Stand: {
        const Mark& stand = stands.at(static_cast<size_t>(row));
        if (!stand.path)
            return {"\t<Selection/>"};
        // The last argument names the root element of the file referred to, which is Model here
        // although the tag is Selection.
        return {reference("\t", "Selection", stand.path, "Model")};
    }
    case Group::Trail:
        return {reference("\t", "Trace", trails.at(static_cast<size_t>(row)).path, "AdvMapHeroTraceSet")};
    }
    return {};
}

std::optional<int> scan(Group group, QByteArrayView line)
{
    // Gathered once, before the loops; an index in this list is the row number returned.
    const QList<QByteArray> rowKeys = keys(group);
    // The last position where a key may begin, not where it must end: a key starting at position
    // 200 still reads on to position 205.
    const qsizetype lastPosition = group == Group::Stand ? 199 : 200;
    // Position p (from 1) is index p - 1; a key must fit whole inside the line.
    for (qsizetype at = 0; at < lastPosition && at + keyLength <= line.size(); ++at) {
        const QByteArrayView piece = line.sliced(at, keyLength);
        // Positions are the outer loop, so the key furthest left wins even if its row is lower in
        // the table. In the line lines() writes for the first stand, a tab, the tag and the
        // folders fill indexes 0 to 34, and "Knight" matches at index 35, giving row 0.
        for (int row = 0; row < rowKeys.size(); ++row) {
            if (piece == rowKeys[row])
                return row;
        }
    }
    return std::nullopt;
}

std::optional<int> recognise(Group group, QByteArrayView line)
{
    // Row 0 is a valid result: the test asks whether the optional holds a value, not whether the
    // number is nonzero.
    if (const std::optional<int> row = scan(group, line))
        return row;
    // Trimming lets indentation and a trailing line end pass. A stand line with an unknown
    // reference contains href= and so yields nothing, which keeps it from being taken for an
    // absent stand.
    if (group == Group::Stand && !line.contains("href=") && line.trimmed().endsWith("/>"))
        return noStandRow;
    return std::nullopt;
}

QString key(Group group)
{
    // Any group other than Look and Stand falls through to "trail", so a new enumerator needs its
    // own case here.
    return QString::fromLatin1(group == Group::Look ? "look" : group == Group::Stand ? "stand" : "trail");
}

} // namespace herolooks
