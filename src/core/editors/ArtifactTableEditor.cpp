/*
 * Edits one artifact's record inside a table file that holds them all. A record is found by
 * position: the index of its name in the entry list, times 23, plus 27 gives its starting line,
 * and the fields are offsets from the record's base line. The id check lets a record be recognised
 * under either of two spellings. The kind at the end offers the entry list only when the table is
 * present, and otherwise gives the reason it is missing.
 */
#include "core/editors/ArtifactTableEditor.h"

#include "core/editors/ArtifactEditor.h"
#include "core/editors/Kinds.h"

const QStringList& ArtifactTableEditor::entries()
{
    static const QStringList names = QStringLiteral(
        "SWORD_OF_RUINS GREAT_AXE_OF_GIANT_SLAYING WAND_OF_X UNICORN_HORN_BOW TITANS_TRIDENT STAFF_OF_VEXINGS "
        "SHACKLES_OF_WAR FOUR_LEAF_CLOVER ICEBERG_SHIELD GOLDEN_SEXTANT CROWN_OF_COURAGE CROWN_OF_MANY_EYES "
        "PLATE_MAIL_OF_STABILITY BREASTPLATE_OF_PETRIFIED_WOOD PEDANT_OF_MASTERY NECKLACE_OF_BRAVERY "
        "WEREWOLF_CLAW_NECKLACE EVERCOLD_ICICLE NECKLACE_OF_POWER RING_OF_LIGHTING_PROTECTION RING_OF_LIFE "
        "RING_OF_HASTE NIGHTMARISH_RING BOOTS_OF_SPEED GOLDEN_HORSESHOE WAYFARER_BOOTS BOOTS_OF_INTERFERENCE "
        "ENDLESS_SACK_OF_GOLD ENDLESS_BAG_OF_GOLD ANGEL_WINGS LION_HIDE_CAPE PHOENIX_FEATHER_CAPE CLOAK_OF_MOURNING "
        "HELM_OF_ENLIGHTMENT CHAIN_MAIL_OF_ENLIGHTMENT DRAGON_SCALE_ARMOR DRAGON_SCALE_SHIELD DRAGON_BONE_GRAVES "
        "DRAGON_WING_MANTLE DRAGON_TEETH_NECKLACE DRAGON_TALON_CROWN DRAGON_EYE_RING DRAGON_FLAME_TONGUE ROBE_OF_MAGI "
        "STAFF_OF_MAGI CROWN_OF_MAGI RING_OF_MAGI DWARVEN_MITHRAL_CUIRASS DWARVEN_MITHRAL_GREAVES "
        "DWARVEN_MITHRAL_HELMET DWARVEN_MITHRAL_SHIELD SCROLL_OF_SPELL_X GRAAL BOOTS_OF_LEVITATION SKULL_HELMET "
        "VALORIOUS_ARMOR BOOTS_OF_SWIFTNESS MOONBLADE RING_OF_CELERITY BAND_OF_CONJURER EARTHSLIDERS RIGID_MANTLE "
        "JINXING_BAND BONESTUDDED_LEATHER WISPERING_RING HELM_OF_CHAOS TWISTING_NEITHER SANDALS_OF_THE_SAINT "
        "SHAWL_OF_GREAT_LICH RING_OF_DEATH NECROMANCER_PENDANT FREIDA RING_OF_THE_SHADOWBRAND OGRE_CLUB OGRE_SHIELD "
        "TOME_OF_DESTRUCTION TOME_OF_LIGHT_MAGIC TOME_OF_DARK_MAGIC TOME_OF_SUMMONING_MAGIC BEGINNER_MAGIC_STICK "
        "RUNIC_WAR_AXE RUNIC_WAR_HARNESS SKULL_OF_MARKAL BEARHIDE_WRAPS DWARVEN_SMITHY_HUMMER RUNE_OF_FLAME "
        "TAROT_DECK").split(' ');
    return names;
}

const ValueTable& ArtifactTableEditor::slotRows()
{
    static const ValueTable table{
        {"Miecz", "PRIMARY"},
        {"Tarcza", "SECONDARY"},
        {"Głowa (Hełm)", "HEAD"},
        {"Tors (Zbroja)", "CHEST"},
        {"Szyja (Płaszcz)", "SHOULDERS"},
        {"Palec (Pierścień)", "FINGER"},
        {"Nogi (Buty)", "FEET"},
        {"Naszyjnik", "NECK"},
        {"Sakwa", "MISCSLOT1"},
        {"Ekwipunek", "INVENTORY"},
    };
    return table;
}

const FieldTable& ArtifactTableEditor::table()
{
    // Offsets from the record's base line (anchor 1), as the file orders them.
    static const FieldTable fields{
        rowsField("class", "Type", fromAnchor(1, 5), ArtifactEditor::classes()),
        rowsField("slot", "Slot", fromAnchor(1, 6), slotRows()),
        numberField("price", "CostOfGold", fromAnchor(1, 8)),
        numberField("ai-value", "AIValue", fromAnchor(1, 9)),
        flagField("merchant", "CanBeGeneratedToSell", fromAnchor(1, 10)),
        signedField("attack", "Attack", fromAnchor(1, 12)),
        signedField("defence", "Defence", fromAnchor(1, 13)),
        signedField("knowledge", "Knowledge", fromAnchor(1, 14)),
        signedField("spell-power", "SpellPower", fromAnchor(1, 15)),
        signedField("morale", "Morale", fromAnchor(1, 16)),
        signedField("luck", "Luck", fromAnchor(1, 17)),
    };
    return fields;
}

ArtifactTableEditor::ArtifactTableEditor()
    : CentralTable(table(), Shape{relativePath(), entries(), 27, 23})
{
}

bool ArtifactTableEditor::names(QByteArrayView id, const QString& entry) const
{
    // An exact, case-sensitive match: for the entry GRAAL, both GRAAL and ARTIFACT_GRAAL pass,
    // while a longer id that only begins with either does not.
    const QByteArray name = entry.toUtf8();
    return id == name || id == "ARTIFACT_" + name;
}

namespace {

EditorKind artifactRecordKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("artifact-record");
    kind.nameForm = QStringLiteral("ID");
    kind.example = QStringLiteral("SWORD_OF_RUINS");
    kind.fields = &ArtifactTableEditor::table;
    kind.texts = TextTags{{}, {}, "NameFileRef", {"DescriptionFileRef"}};
    kind.sharedFile = true;
    kind.list = [](const Workspace& state, const QMap<QString, QString>&) {
        // missingTable gives an empty text when the table is there. The list and the note below
        // ask the same question, so an empty list comes with its reason.
        return CentralTable::missingTable(state, ArtifactTableEditor::relativePath()).isEmpty() ? ArtifactTableEditor::entries() : QStringList();
    };
    kind.emptyListNote = [](const Workspace& state) { return CentralTable::missingTable(state, ArtifactTableEditor::relativePath()); };
    // The entry goes to open as it stands, being a record name and not a file name, so no copy of
    // kind is needed to take it apart.
    kind.load = [](EditedFile& editor, const Workspace& state, const QString& entry) {
        dynamic_cast<ArtifactTableEditor&>(editor).open(state, entry);
    };
    kind.open = entries::opening<ArtifactTableEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::artifactRecord{20, &artifactRecordKind};
