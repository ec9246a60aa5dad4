/*
 * Edits one hero class's record in the shared class table, where each skill chance stands on the
 * line after its identifier. The lists of known classes and common skills give rise to the field
 * table, the key groups and the racial anchor, so a new class or skill is entered in those lists.
 * On loading, kindAnchors finds the class's own skill, and the other fields are found by the text
 * of the line before them. Skills that no field reaches are gathered separately, shown read-only
 * and still counted. Before a write, checkRecord refuses a record whose skill or attribute chances
 * pass 100. The registration at the end ties all this to the kind "hero-class".
 */
#include "core/editors/HeroClassEditor.h"

#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/Kinds.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>

namespace {

// The common skills: key and the identifier of the SkillID line before its chance.
const struct {
    // Equals what keyOf makes of the skill beside it. Keys must be unique across the whole table,
    // since sums pick their values by key.
    const char* key;
    const char* skill;
} commonSkills[] = {
    {"leadership", "HERO_SKILL_LEADERSHIP"},
    {"defence", "HERO_SKILL_DEFENCE"},
    {"war-machines", "HERO_SKILL_WAR_MACHINES"},
    {"offence", "HERO_SKILL_OFFENCE"},
    {"logistics", "HERO_SKILL_LOGISTICS"},
    {"light-magic", "HERO_SKILL_LIGHT_MAGIC"},
    {"luck", "HERO_SKILL_LUCK"},
    {"dark-magic", "HERO_SKILL_DARK_MAGIC"},
    {"sorcery", "HERO_SKILL_SORCERY"},
    {"destructive-magic", "HERO_SKILL_DESTRUCTIVE_MAGIC"},
    {"summoning-magic", "HERO_SKILL_SUMMONING_MAGIC"},
    {"learning", "HERO_SKILL_LEARNING"},
};

// The key of a skill identifier: HERO_SKILL_WAR_MACHINES is "war-machines".
QString keyOf(QByteArrayView skill)
{
    // The prefix is cut by its length, 11 characters, without a look at the text, so skill must be
    // an identifier that begins with it.
    return QString::fromLatin1(skill.sliced(qsizetype(strlen("HERO_SKILL_")))).toLower().replace('_', '-');
}

// The identifier on a <SkillID> line whose next line holds its chance.
std::optional<QByteArray> skillAt(const LineDocument& doc, int line)
{
    // The bounds test comes first, so that the look at the next line never runs past the end of
    // the document.
    if (line + 1 >= doc.count() || !linegrammar::holdsTag(doc.lineView(line), "SkillID")
        || !linegrammar::holdsTag(doc.lineView(line + 1), "Prob"))
        return std::nullopt;
    return linegrammar::value(doc.lineView(line));
}

} // namespace

const QList<HeroClassEditor::HeroClass>& HeroClassEditor::classes()
{
    static const QList<HeroClass> list{
        {"HERO_CLASS_KNIGHT", "Rycerz", "Kontratak:", "Counterstrike:", "HERO_SKILL_TRAINING"},
        {"HERO_CLASS_RANGER", "Łowca", "Mściciel:", "Avenger:", "HERO_SKILL_AVENGER"},
        {"HERO_CLASS_WIZARD", "Czarodziej", "Rzemieślnik:", "Artificier:", "HERO_SKILL_ARTIFICIER"},
        {"HERO_CLASS_DEMON_LORD", "Lord Demonów", "Brama:", "Gating:", "HERO_SKILL_GATING"},
        {"HERO_CLASS_NECROMANCER", "Nekromanta", "Nekromancja:", "Necromancy:", "HERO_SKILL_NECROMANCY"},
        {"HERO_CLASS_WARLOCK", "Czarnoksiężnik", "Zniewalająca Magia:", "Irresistible Magic:", "HERO_SKILL_INVOCATION"},
        {"HERO_CLASS_RUNEMAGE", "Kapłan Runów", "Znajomość Runów:", "Runelore:", "HERO_SKILL_RUNELORE"},
    };
    return list;
}

// Adds to a copy, so classes() and the shape built from it keep to the seven while look-ups of own
// skills cover the eighth too.
const QList<HeroClassEditor::HeroClass>& HeroClassEditor::knownClasses()
{
    // Tribes of the East's barbarian, whose own skill its heroes hold as their racial skill.
    static const QList<HeroClass> list = classes()
        + QList<HeroClass>{{"HERO_CLASS_BARBARIAN", "Barbarzyńca", "Szał Krwi:", "Blood Rage:", "HERO_SKILL_DEMONIC_RAGE"}};
    return list;
}

// The pointer leads into the static list and stays valid for the rest of the run. The match is
// exact, letter case included.
const HeroClassEditor::HeroClass* HeroClassEditor::known(const QString& entry)
{
    for (const HeroClass& heroClass : knownClasses()) {
        if (heroClass.entry == entry)
            return &heroClass;
    }
    return nullptr;
}

QStringList HeroClassEditor::recordsIn(const LineDocument& table)
{
    // Starting from the seven keeps them listed, and in front, even when the table lacks one of
    // them.
    QStringList out = entries();
    for (int line = 1; line < table.count(); ++line) {
        if (!linegrammar::holdsTag(table.lineView(line), "ID"))
            continue;
        const QString id = QString::fromUtf8(linegrammar::value(table.lineView(line)).value_or(QByteArray()));
        // The last test drops both the seven already in the list and an identifier the table
        // repeats. A line without a value becomes an empty id and is dropped too.
        if (!id.isEmpty() && id != QStringLiteral("HERO_CLASS_NONE") && !out.contains(id))
            out << id;
    }
    return out;
}

namespace {

// Takes a function instead of a document so that the loading itself happens inside the try. Only a
// KeldorianError leads to the seven; other exceptions pass through.
QStringList recordsOr7(const std::function<LineDocument()>& table)
{
    try {
        return HeroClassEditor::recordsIn(table());
    } catch (const KeldorianError&) {
        return HeroClassEditor::entries();
    }
}

} // namespace

QStringList HeroClassEditor::recordsFor(const Workspace& state)
{
    // A missing table is settled here, before any attempt to read it.
    if (!CentralTable::missingTable(state, relativePath()).isEmpty())
        return entries();
    return recordsOr7([&state] { return state.source()->document(relativePath()); });
}

QStringList HeroClassEditor::classesFor(const Workspace& state)
{
    const QString work = state.inWork(relativePath());
    const bool workTable = state.workMode == WorkMode::Editor && QFileInfo(work).isFile();
    // The choice of file is made above, but the file is read only when recordsOr7 calls this.
    return recordsOr7([&] { return workTable ? LineDocument::load(work) : state.game()->document(relativePath()); });
}

const QList<HeroClassEditor::OwnSkill>& HeroClassEditor::ownSkills()
{
    // Follows the order of knownClasses(), which table() and skillKeys() then share.
    // HERO_SKILL_DEMONIC_RAGE gets the key "demonic-rage".
    static const QList<OwnSkill> skills = [] {
        QList<OwnSkill> out;
        for (const HeroClass& heroClass : knownClasses())
            out << OwnSkill{keyOf(heroClass.racialSkill), heroClass.racialSkill, heroClass.racialPolish,
                            heroClass.racialEnglish};
        return out;
    }();
    return skills;
}

QStringList HeroClassEditor::entries()
{
    QStringList names;
    for (const HeroClass& heroClass : classes())
        names << heroClass.entry;
    return names;
}

const FieldTable& HeroClassEditor::table()
{
    static const FieldTable fields = [] {
        // Offset 0 because kindAnchors already gives the line of the chance, not that of the
        // identifier. It gives -1 when the record has no such skill, which the field must be
        // optional to allow.
        FieldTable table{optionalField(percentField("racial", "Prob", fromAnchor(2, 0)))};
        // Searched inside the record only; a skill the record lacks is shown disabled. The
        // class's own skill is "racial" alone: its own key finds the same line and stays absent.
        QList<QByteArray> skillLines;
        QStringList keys;
        for (const auto& common : commonSkills) {
            // The whole line is compared, so the six tabs are part of the match as much as the
            // identifier is.
            skillLines << QByteArray("\t\t\t\t\t\t<SkillID>") + common.skill + "</SkillID>";
            keys << QString::fromLatin1(common.key);
        }
        for (const OwnSkill& own : ownSkills()) {
            skillLines << QByteArray("\t\t\t\t\t\t<SkillID>") + own.skill + "</SkillID>";
            keys << own.key;
        }
        for (qsizetype i = 0; i < skillLines.size(); ++i) {
            // The key is set afterwards because percentField takes a plain C string while keys
            // holds QStrings. Place makes its own copy of the line's text, so the field does not
            // depend on skillLines.
            Field field = optionalField(percentField("", "Prob", afterLine(skillLines[i].constData())));
            field.key = keys[i];
            table << field;
        }
        // The four attributes are told apart by their distance from this line, 1 to 4, and each
        // line is checked for its tag. They are not optional: a record in which one cannot be
        // found is not loaded.
        const char* attributes = "\t\t\t\t<AttributeProbs>";
        table << percentField("attack", "OffenceProb", afterLine(attributes, 1))
              << percentField("defence-points", "DefenceProb", afterLine(attributes, 2))
              << percentField("spell-power", "SpellpowerProb", afterLine(attributes, 3))
              << percentField("knowledge", "KnowledgeProb", afterLine(attributes, 4));
        return table;
    }();
    return fields;
}

const QStringList& HeroClassEditor::skillKeys()
{
    // Built from the same lists as the skill fields of table(), so a skill added there is counted
    // in the sum as well.
    static const QStringList keys = [] {
        QStringList out{QStringLiteral("racial")};
        for (const auto& common : commonSkills)
            out << QString::fromLatin1(common.key);
        for (const OwnSkill& own : ownSkills())
            out << own.key;
        return out;
    }();
    return keys;
}

const QStringList& HeroClassEditor::attributeKeys()
{
    // Written out by hand, so it must be kept in step with the attribute rows of table(): a key
    // left out here would escape the limit of 100. "defence-points" differs from the skill key
    // "defence", which would otherwise be counted in both groups.
    static const QStringList keys{QStringLiteral("attack"), QStringLiteral("defence-points"),
                                  QStringLiteral("spell-power"), QStringLiteral("knowledge")};
    return keys;
}

qint64 HeroClassEditor::chance(QByteArrayView value)
{
    constexpr qint64 cap = 1'000'000'000'000;
    if (value.isEmpty())
        return 0;
    qint64 number = 0;
    for (const char c : value) {
        // One character that is not a digit makes the whole text count as 0, so "-5" and "3.5" add
        // nothing to a sum.
        if (c < '0' || c > '9')
            return 0;
        // Capping at every step keeps the product in range however long the text is: it never
        // passes ten times the cap plus 9. "35" goes 3, then 3 * 10 + 5 = 35.
        number = qMin(cap, number * 10 + (c - '0'));
    }
    return number;
}

qint64 HeroClassEditor::sum(const FieldValues& values, const QStringList& keys)
{
    qint64 total = 0;
    // Walks the values, not the keys: a key without a value adds nothing, and a key that occurs
    // twice is counted twice.
    for (const auto& [key, value] : values) {
        if (keys.contains(key))
            total += chance(value);
    }
    return total;
}

// The arguments come from static functions, so they can be worked out before the base class is
// built.
HeroClassEditor::HeroClassEditor()
    : CentralTable(table(), Shape{relativePath(), entries(), 17, 66})
{
}

FieldValues HeroClassEditor::unlistedSkillsOf(const QString& entry) const
{
    FieldValues out;
    if (!isLoaded())
        return out;
    const LineDocument& doc = document();
    const Layout layout = layoutOf(doc, entry);
    // Holds -1 for an absent optional field, which matches no line below.
    const QList<int> fieldLines = fields::locate(doc, fields(), layout);
    // Stops one short of the last line because a skill needs the line after it for its chance, and
    // both must lie in this record.
    for (int line = layout.first; line < layout.last; ++line) {
        const std::optional<QByteArray> skill = skillAt(doc, line);
        // Fields stand on the chance's line, hence line + 1. A skill whose chance some field
        // already covers is left out, or it would be counted twice.
        if (skill && !fieldLines.contains(line + 1))
            out.append({QString::fromUtf8(*skill), linegrammar::value(doc.lineView(line + 1)).value_or(QByteArray())});
    }
    return out;
}

FieldValues HeroClassEditor::readOnlyValues() const
{
    const FieldValues shown = values();
    const FieldValues unlisted = unlistedSkills();
    QStringList unlistedKeys;
    for (const auto& skill : unlisted)
        unlistedKeys << skill.first;
    // The skill sum takes in the unlisted skills, as checkRecord does, so the number shown is the
    // one the limit applies to. Fields adding up to 90 and an unlisted 15 show as 105.
    return unlisted
           + FieldValues{{QStringLiteral("skill-sum"),
                          QByteArray::number(sum(shown, skillKeys()) + sum(unlisted, unlistedKeys))},
                         {QStringLiteral("attribute-sum"), QByteArray::number(sum(shown, attributeKeys()))}};
}

QList<int> HeroClassEditor::kindAnchors(const LineDocument& doc, const TableRecord& record, const QString& entry) const
{
    // A class the editor does not know has no racial skill of its own: its skills are all others.
    const HeroClass* heroClass = known(entry);
    if (!heroClass)
        return {-1};
    const QByteArray& own = heroClass->racialSkill;
    int found = -1;
    for (int line = record.first; line < record.last; ++line) {
        // A line that is no skill gives an empty optional, which never equals own and is passed
        // over.
        if (skillAt(doc, line) != own)
            continue;
        // The search goes on after the first match so that a second one is noticed; with two, the
        // field could not tell which chance to write.
        if (found >= 0) {
            throw KeldorianError(text::pick(QStringLiteral("%1: rekord %2 ma umiejętność %3 więcej niż raz (wiersze "
                                                           "%4 i %5). Plik nie został wczytany."),
                                            QStringLiteral("%1: the record %2 holds the skill %3 more than once "
                                                           "(lines %4 and %5). The file was not loaded."))
                                     .arg(doc.shownName(), entry, QString::fromLatin1(own))
                                     .arg(found)
                                     .arg(line + 1));
        }
        found = line + 1;
    }
    return {found};
}

void HeroClassEditor::checkRecord(const QString& entry, const FieldValues& values) const
{
    const struct {
        const QStringList& keys;
    } groups[] = {{skillKeys()}, {attributeKeys()}};
    const FieldValues unlisted = unlistedSkillsOf(entry);
    for (const auto& group : groups) {
        qint64 total = sum(values, group.keys);
        // Compares addresses, which works because skillKeys() returns a reference to one static
        // list on every call.
        if (&group.keys == &skillKeys()) {
            for (const auto& skill : unlisted)
                total += chance(skill.second);
        }
        // Exactly 100 passes. Skills are checked first, so when both groups are too high the
        // message names the skills alone.
        if (total > 100) {
            throw NothingWritten(overHundred(entry, &group.keys == &skillKeys(), total)
                                 + text::pick(QStringLiteral("; nic nie zapisano."), QStringLiteral("; nothing was written.")));
        }
    }
}

// The text ends without a full stop because both callers add their own ending to it.
QString HeroClassEditor::overHundred(const QString& entry, bool skills, qint64 total)
{
    return text::pick(QStringLiteral("%1: szanse %2 dają razem %3, więcej niż 100"),
                      QStringLiteral("%1: the %2 chances add up to %3, more than 100"))
        .arg(entry, skills ? text::pick(QStringLiteral("umiejętności"), QStringLiteral("skill"))
                           : text::pick(QStringLiteral("atrybutów"), QStringLiteral("attribute")))
        .arg(total);
}

// Unlike checkRecord, reports both groups at once. Sums of 105 and 100 give one line, about the
// skills; the advice is added once, after the last line.
QString HeroClassEditor::whySumsBlockSaving(const QString& entry, qint64 skills, qint64 attributes)
{
    QStringList why;
    if (skills > 100)
        why << overHundred(entry, true, skills);
    if (attributes > 100)
        why << overHundred(entry, false, attributes);
    return why.isEmpty() ? QString()
                         : why.join('\n') + text::pick(QStringLiteral(". Zmniejsz szanse, aby zapisać."),
                                                       QStringLiteral(". Lower the chances to save."));
}

namespace {

EditorKind heroClassKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("hero-class");
    kind.nameForm = QStringLiteral("ID");
    kind.example = QStringLiteral("HERO_CLASS_KNIGHT");
    kind.fields = &HeroClassEditor::table;
    kind.texts = TextTags{{}, {}, "NameFileRef", {}};
    kind.sharedFile = true;
    kind.list = [](const Workspace& state, const QMap<QString, QString>&) {
        // recordsFor would answer with the seven here. The list is left empty instead, and
        // emptyListNote, which makes the same check, then has the reason to show.
        if (!CentralTable::missingTable(state, HeroClassEditor::relativePath()).isEmpty())
            return QStringList();
        return HeroClassEditor::recordsFor(state);
    };
    kind.emptyListNote = [](const Workspace& state) { return CentralTable::missingTable(state, HeroClassEditor::relativePath()); };
    kind.load = [](EditedFile& editor, const Workspace& state, const QString& entry) {
        // The cast to a reference throws std::bad_cast if the editor is of another class.
        dynamic_cast<HeroClassEditor&>(editor).open(state, entry);
    };
    kind.open = entries::opening<HeroClassEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::heroClass{70, &heroClassKind};
