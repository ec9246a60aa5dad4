#include "core/editors/HeroClassEditor.h"

#include "core/app/Text.h"
#include "core/editors/Kinds.h"

#include <QDir>

namespace {

// The common skills: key and the identifier of the SkillID line before its chance.
const struct {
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

// A <SkillID> line of a skill that is none of the common twelve: a class's racial skill.
bool racialSkillLine(QByteArrayView line)
{
    if (!fields::holdsTag(line, "SkillID"))
        return false;
    const std::optional<QByteArray> skill = fields::read(line);
    if (!skill)
        return false;
    for (const auto& common : commonSkills) {
        if (*skill == common.skill)
            return false;
    }
    return true;
}

} // namespace

const QList<HeroClassEditor::HeroClass>& HeroClassEditor::classes()
{
    static const QList<HeroClass> list{
        {"HERO_CLASS_KNIGHT", "Rycerz", "Kontratak:", "Counterstrike:"},
        {"HERO_CLASS_RANGER", "Łowca", "Mściciel:", "Avenger:"},
        {"HERO_CLASS_WIZARD", "Czarodziej", "Rzemieślnik:", "Artificier:"},
        {"HERO_CLASS_DEMON_LORD", "Lord Demonów", "Brama:", "Gating:"},
        {"HERO_CLASS_NECROMANCER", "Nekromanta", "Nekromancja:", "Necromancy:"},
        {"HERO_CLASS_WARLOCK", "Czarnoksiężnik", "Zniewalająca Magia:", "Irresistible Magic:"},
        {"HERO_CLASS_RUNEMAGE", "Kapłan Runów", "Znajomość Runów:", "Runelore:"},
    };
    return list;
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
        FieldTable table{percentField("racial", "Prob", fromAnchor(2, 0))};
        // Searched inside the record only; a skill the record lacks is shown disabled.
        QList<QByteArray> skillLines;
        for (const auto& common : commonSkills)
            skillLines << QByteArray("\t\t\t\t\t\t<SkillID>") + common.skill + "</SkillID>";
        for (qsizetype i = 0; i < skillLines.size(); ++i)
            table << optionalField(percentField(commonSkills[i].key, "Prob", afterLine(skillLines[i].constData())));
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
    static const QStringList keys = [] {
        QStringList out{QStringLiteral("racial")};
        for (const auto& common : commonSkills)
            out << QString::fromLatin1(common.key);
        return out;
    }();
    return keys;
}

const QStringList& HeroClassEditor::attributeKeys()
{
    static const QStringList keys{QStringLiteral("attack"), QStringLiteral("defence-points"),
                                  QStringLiteral("spell-power"), QStringLiteral("knowledge")};
    return keys;
}

int HeroClassEditor::chance(QByteArrayView value)
{
    return fields::wholeNumber(value).value_or(0);
}

int HeroClassEditor::sum(const FieldValues& values, const QStringList& keys)
{
    int total = 0;
    for (const auto& [key, value] : values) {
        if (keys.contains(key))
            total += chance(value);
    }
    return total;
}

HeroClassEditor::HeroClassEditor()
    : CentralTable(table(), Shape{relativePath(), entries(), 17, 66})
{
}

FieldValues HeroClassEditor::readOnlyValues() const
{
    const FieldValues shown = values();
    return {{QStringLiteral("skill-sum"), QByteArray::number(sum(shown, skillKeys()))},
            {QStringLiteral("attribute-sum"), QByteArray::number(sum(shown, attributeKeys()))}};
}

QList<int> HeroClassEditor::kindAnchors(const LineDocument& doc, const TableRecord& record, const QString& entry) const
{
    const auto racialAt = [&](int skillLine) {
        return racialSkillLine(doc.lineView(skillLine)) && fields::holdsTag(doc.lineView(skillLine + 1), "Prob");
    };
    const int fixed = record.base + 14;
    if (fixed <= record.last && racialAt(fixed - 1))
        return {fixed};
    int found = -1;
    for (int line = record.first; line < record.last; ++line) {
        if (!racialAt(line))
            continue;
        if (found >= 0) {
            throw KeldorianError(text::pick(QStringLiteral("%1: rekord %2 ma więcej niż jedną umiejętność spoza "
                                                           "dwunastu wspólnych (wiersze %3 i %4), więc nie wiadomo, "
                                                           "która jest rasowa. Plik nie został wczytany."),
                                            QStringLiteral("%1: the record %2 has more than one skill that is none "
                                                           "of the twelve common ones (lines %3 and %4), so its racial "
                                                           "skill is not known. The file was not loaded."))
                                     .arg(QDir::toNativeSeparators(doc.origin()), entry)
                                     .arg(found)
                                     .arg(line + 1));
        }
        found = line + 1;
    }
    if (found < 0) {
        throw KeldorianError(text::pick(QStringLiteral("%1: rekord %2 nie ma umiejętności rasowej (wiersza <SkillID> "
                                                       "spoza dwunastu wspólnych, a po nim <Prob>). Plik nie został "
                                                       "wczytany."),
                                        QStringLiteral("%1: the record %2 has no racial skill (a <SkillID> line of "
                                                       "none of the twelve common skills, followed by <Prob>). The "
                                                       "file was not loaded."))
                                 .arg(QDir::toNativeSeparators(doc.origin()), entry));
    }
    return {found};
}

void HeroClassEditor::checkRecord(const QString& entry, const FieldValues& values) const
{
    const struct {
        const QStringList& keys;
        QString polish;
        QString english;
    } groups[] = {
        {skillKeys(), QStringLiteral("umiejętności"), QStringLiteral("skill")},
        {attributeKeys(), QStringLiteral("atrybutów"), QStringLiteral("attribute")},
    };
    for (const auto& group : groups) {
        const int total = sum(values, group.keys);
        if (total > 100) {
            throw NothingWritten(text::pick(QStringLiteral("%1: szanse %2 dają razem %3, więcej niż 100; nic nie "
                                                           "zapisano."),
                                            QStringLiteral("%1: the %2 chances add up to %3, more than 100; nothing "
                                                           "was written."))
                                     .arg(entry, text::pick(group.polish, group.english))
                                     .arg(total));
        }
    }
}

EditorKind heroClassKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("hero-class");
    kind.nameForm = QStringLiteral("ID");
    kind.example = QStringLiteral("HERO_CLASS_KNIGHT");
    kind.fields = &HeroClassEditor::table();
    kind.sharedFile = true;
    kind.list = [](const AppState&, const QMap<QString, QString>&) { return HeroClassEditor::entries(); };
    kind.open = [](const AppState& state, const QString& entry) -> std::unique_ptr<EditedFile> {
        auto editor = std::make_unique<HeroClassEditor>();
        editor->open(state, entry);
        return editor;
    };
    return kind;
}
