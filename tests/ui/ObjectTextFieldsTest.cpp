#include "core/base/Text.h"
#include "core/editors/DwellingCreatures.h"
#include "core/editors/SpellTables.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/SpellListDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <memory>

// The name and description fields of the editor pages: shown from the object's texts, edited,
// and written by the page's save beside the object's copy, each text in its own encoding.
class ObjectTextFieldsTest : public QObject {
    Q_OBJECT

private:
    static QByteArray utf16(const QString& text)
    {
        QByteArray bytes;
        for (const QChar c : text) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
        return bytes;
    }

    static void restart(WindowHarness& h)
    {
        h.window.reset();
        h.window = std::make_unique<MainWindow>();
        h.window->startUp();
        h.window->state().workFolder = h.work.path() + '/';
    }

    // Types into the name field as the user does (QTest types ASCII alone).
    static void typeName(QLineEdit* name, const QString& text)
    {
        name->selectAll();
        if (text.toLatin1() == text.toUtf8()) {
            QTest::keyClicks(name, text);
        } else {
            name->setText(text);
            emit name->textEdited(text);
        }
    }

    // The game's tables of creatures and spells by identifier: each <ID> followed by its object's
    // file, absolute or relative to the table's folder.
    static QByteArray identifierTable(const char* root, const QList<QPair<QByteArray, QByteArray>>& items)
    {
        QByteArray table = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + QByteArray(root) + ">\n\t<objects>\n";
        for (const auto& [id, href] : items)
            table += "\t\t<Item>\n\t\t\t<ID>" + id + "</ID>\n\t\t\t<Obj href=\"" + href + "\"/>\n\t\t</Item>\n";
        return table + "\t</objects>\n</" + root + ">\n";
    }

    static QString errors(const WindowHarness& h) { return h.desktop.errors.join('\n'); }

private slots:
    void init() { text::setEnglish(false); }
    void cleanup() { text::setEnglish(false); }

    // UTF-16 with its mark and UTF-8 without: each written back in its own encoding, only the
    // edit changed, markup kept; the object's copy in the same save.
    void aSaveWritesTheEditedTextsBesideTheObjectsCopy()
    {
        WindowHarness h;
        h.window->pages()->setCurrentIndex(tabs::Artifacts);
        auto* list = h.find<FileList>("FileListBox1");
        auto* name = h.find<QLineEdit>("TabSheet1Name");
        auto* description = h.find<QPlainTextEdit>("TabSheet1Description");
        auto* save = h.find<QPushButton>("Button3");
        const QString nameFile = "Text/Game/Artifacts/AmuletOfTheFox/Name.txt";
        const QString descriptionFile = "Text/Game/Artifacts/AmuletOfTheFox/Description.txt";
        const QByteArray gameName = h.program.read(nameFile);
        const QByteArray gameDescription = h.program.read(descriptionFile);

        h.choose(list, "AmuletOfTheFox.xdb");
        QCOMPARE(name->text(), QString("Amulet of the Fox"));
        QVERIFY(!name->isReadOnly());
        QVERIFY2(description->toPlainText().startsWith("<color=yellow>Amulet of the Fox</color>"),
                 qPrintable(description->toPlainText()));
        QVERIFY(!h.find<QLabel>("TabSheet1TextNote")->isVisible());

        typeName(name, "Amulet of the Vixen");
        description->setPlainText(description->toPlainText().replace("Fox</color>", "Vixen</color>"));
        QVERIFY(h.window->findChild<EditorPage*>("TabSheet1")->hasUnsavedEdits());
        save->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));

        QCOMPARE(h.saved("GameMechanics/Artifact/AmuletOfTheFox.xdb"),
                 h.program.read("GameMechanics/Artifact/AmuletOfTheFox.xdb"));
        QCOMPARE(h.saved(nameFile), QByteArray(gameName).replace(utf16("Fox"), utf16("Vixen")));
        QCOMPARE(h.saved(descriptionFile),
                 QByteArray(gameDescription).replace(utf16("Fox</color>"), utf16("Vixen</color>")));
        const QString status = h.find<QLabel>("TabSheet1Status")->text();
        QVERIFY2(status.contains("AmuletOfTheFox.xdb") && status.contains("Name.txt") && status.contains("Description.txt"),
                 qPrintable(status));
        QVERIFY(!h.window->findChild<EditorPage*>("TabSheet1")->hasUnsavedEdits());

        // A second save builds on the first without asking about the copy it made.
        typeName(name, "Amulet of the Hound");
        save->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QCOMPARE(h.desktop.questions, QStringList());
        QCOMPARE(h.saved(nameFile), QByteArray(gameName).replace(utf16("Fox"), utf16("Hound")));

        // A name kept in UTF-8 stays UTF-8; the description, untouched, is not written.
        h.choose(list, "SwordOfRuin.xdb");
        QCOMPARE(name->text(), QString("Sword of Ruin"));
        typeName(name, QString::fromUtf8("Miecz Ruiny Żółtej"));
        save->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QCOMPARE(h.saved("Text/Game/Artifacts/SwordOfRuin/Name.txt"), QString::fromUtf8("Miecz Ruiny Żółtej").toUtf8());
        QVERIFY(!h.work.exists("Text/Game/Artifacts/SwordOfRuin/Description.txt"));

        // Editor mode reads the work folder's texts first: the list and the page show the edit.
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QVERIFY2(list->caption("AmuletOfTheFox.xdb").startsWith("Amulet of the Hound"),
                 qPrintable(list->caption("AmuletOfTheFox.xdb")));
        h.choose(list, "AmuletOfTheFox.xdb");
        QCOMPARE(name->text(), QString("Amulet of the Hound"));
        QVERIFY(description->toPlainText().contains("Vixen</color>"));
    }

    // Each page with texts writes its object's name under the text's own path: absolute, a
    // creature's two steps, a hero's, and a hero class's relative to the table's folder.
    void everyPageWithTextsSavesTheName()
    {
        WindowHarness h;
        h.window->show(); // the class page reads the table's records when it is shown
        const struct {
            tabs::Tab page;
            const char* sheet;
            const char* list; // a file list, or the record selector of a central table's page
            const char* entry;
            const char* save;
            const char* shown;
            const char* textFile;
        } cases[] = {
            {tabs::Creatures, "TabSheet2", "FileListBox2", "Peasant.xdb", "Button4", "Peasant",
             "Text/Game/Creatures/Haven/Peasant.txt"},
            {tabs::Runes, "TabSheet4", "FileListBox4", "RuneOfCharge.(Spell).xdb", "Button7", "Rune of Charge",
             "Text/Game/Spells/RunicMagic/RuneOfCharge/Name.txt"},
            {tabs::Heroes, "TabSheet11", "FileListBox6", "Isabel.(AdvMapHeroShared).xdb", "Button16", "Isabel",
             "Text/Game/Heroes/Persons/Haven/Isabel/Name.txt"},
            {tabs::HeroClasses, "TabSheet8", "ComboBox24", "HERO_CLASS_BARBARIAN", "Button12", "Barbarian",
             "GameMechanics/RefTables/HeroClass/HeroClassBarbarian.txt"},
            {tabs::ArtifactTable, "TabSheet7", "ComboBox10", "RING_OF_MAGI", "Button11", "Ring of Magi",
             "Text/Game/Artifacts/RING_OF_MAGI/Name.txt"},
        };
        for (const auto& c : cases) {
            h.window->pages()->setCurrentIndex(c.page);
            if (QByteArrayView(c.list).startsWith("FileListBox")) {
                h.choose(h.find<FileList>(c.list), c.entry);
            } else {
                auto* records = h.find<QComboBox>(c.list);
                const int row = records->findText(c.entry, Qt::MatchEndsWith);
                QVERIFY2(row >= 0, c.entry);
                h.choose(records, row);
            }
            QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
            auto* name = h.find<QLineEdit>(qPrintable(QString(c.sheet) + "Name"));
            QCOMPARE(name->text(), QString(c.shown));
            typeName(name, QString(c.shown) + " the Second");
            h.find<QPushButton>(c.save)->click();
            QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
            QCOMPARE(h.saved(c.textFile),
                     QByteArray(h.program.read(c.textFile)).replace(utf16(c.shown), utf16(QString(c.shown) + " the Second")));
        }
        QVERIFY(h.work.exists("GameMechanics/RefTables/HeroClass.xdb"));
        QVERIFY(h.work.exists("GameMechanics/RefTables/Artifacts.xdb"));
    }

    // A text no source holds: empty, a note says why, and a save writes it new in UTF-16 LE with
    // the mark. No reference at all: the field cannot be edited and says why; the object saves.
    void aMissingTextIsWrittenNewAndAMissingReferenceNever()
    {
        WindowHarness h;
        h.program.write("GameMechanics/Artifact/Blank.xdb",
                        QByteArray(h.program.read("GameMechanics/Artifact/AmuletOfTheFox.xdb"))
                            .replace("/Text/Game/Artifacts/AmuletOfTheFox/Name.txt", ""));
        restart(h);
        h.window->pages()->setCurrentIndex(tabs::Artifacts);
        auto* list = h.find<FileList>("FileListBox1");
        auto* name = h.find<QLineEdit>("TabSheet1Name");
        auto* note = h.find<QLabel>("TabSheet1TextNote");

        h.choose(list, "WandOfSparks.xdb");
        QCOMPARE(name->text(), QString());
        QVERIFY(!name->isReadOnly());
        QVERIFY2(note->text().contains("WandOfSparks/Name.txt"), qPrintable(note->text()));
        typeName(name, "Wand of Sparks");
        h.find<QPushButton>("Button3")->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QCOMPARE(h.saved("Text/Game/Artifacts/WandOfSparks/Name.txt"), "\xFF\xFE" + utf16("Wand of Sparks"));

        h.choose(list, "Blank.xdb");
        QVERIFY(name->isReadOnly());
        QVERIFY2(name->toolTip().contains("Blank"), qPrintable(name->toolTip()));
        h.find<QLineEdit>("Edit3")->setText("1234");
        h.find<QPushButton>("Button3")->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QVERIFY(h.saved("GameMechanics/Artifact/Blank.xdb").contains("<CostOfGold>1234</CostOfGold>"));
        QVERIFY(h.saved("GameMechanics/Artifact/Blank.xdb").contains("<NameFileRef href=\"\"/>"));
    }

    // The value lists that stand for objects name those the game's tables name, beside their
    // identifiers; the others keep their captions, and the value chosen and saved stays.
    void valueListsNameTheObjectsOfTheGamesTables()
    {
        WindowHarness h;
        h.program.write("GameMechanics/RefTables/Creatures.xdb",
                        identifierTable("Table_Creature_CreatureType",
                                        {{"CREATURE_PEASANT", "/GameMechanics/Creature/Creatures/Haven/Peasant.xdb#xpointer(/Creature)"},
                                         {"CREATURE_FOOTMAN", "/GameMechanics/Creature/Creatures/Haven/NoSuch.xdb"}}));
        h.program.write("GameMechanics/RefTables/UndividedSpells.xdb",
                        identifierTable("Table_Spell_SpellID",
                                        {{"SPELL_FIREBALL", "../Spell/Combat_Spells/DestructiveMagic/Fireball.xdb#xpointer(/Spell)"}}));
        restart(h);

        h.window->pages()->setCurrentIndex(tabs::Buildings);
        h.choose(h.find<FileList>("FileListBox5"), "PeasantHut.xdb");
        auto* creatures = h.find<QComboBox>("ComboBox15");
        const int peasant = *dwellingCreatures().rowOf("CREATURE_PEASANT");
        QCOMPARE(creatures->itemText(peasant), QString("Peasant — CREATURE_PEASANT"));
        QCOMPARE(creatures->itemText(*dwellingCreatures().rowOf("CREATURE_FOOTMAN")), QString("Zbrojny"));
        QCOMPARE(creatures->currentIndex(), peasant);
        h.find<QPushButton>("Button8")->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QVERIFY(h.saved("GameMechanics/TownBuildingSharedStats/Haven/Dwelling_1/PeasantHut.xdb")
                    .contains("<Creature>CREATURE_PEASANT</Creature>"));

        h.window->pages()->setCurrentIndex(tabs::Creatures);
        h.choose(h.find<FileList>("FileListBox2"), "Peasant.xdb");
        QStringList spells;
        QTimer::singleShot(0, this, [&] {
            if (auto* shown = qobject_cast<SpellListDialog*>(QApplication::activeModalWidget())) {
                auto* list = findControl<QComboBox>(shown, "ComboBox1");
                spells << list->itemText(*creatureSpells().rowOf("SPELL_FIREBALL")) << list->itemText(0);
                shown->close();
            }
        });
        h.find<QPushButton>("Button5")->click();
        QCOMPARE(spells, (QStringList{"Fireball — SPELL_FIREBALL", creatureSpells().captionAt(0)}));
    }

    // What a field cannot hold as it is never changes unseen: a no-break space stays, and a name
    // of two lines is shown but not written.
    void aTextIsNeverChangedByShowingIt()
    {
        WindowHarness h;
        const QString description = QString::fromUtf8("Two\u00a0words<br>and\na line");
        h.program.write("Text/Game/Artifacts/AmuletOfTheFox/Description.txt", "\xFF\xFE" + utf16(description));
        h.program.write("Text/Game/Artifacts/AmuletOfTheFox/Name.txt", "\xFF\xFE" + utf16("Amulet\r\nof the Fox"));
        h.window->pages()->setCurrentIndex(tabs::Artifacts);
        h.choose(h.find<FileList>("FileListBox1"), "AmuletOfTheFox.xdb");
        auto* page = h.window->findChild<EditorPage*>("TabSheet1");
        QVERIFY(!page->hasUnsavedEdits());
        auto* name = h.find<QLineEdit>("TabSheet1Name");
        const bool nameShownAsItIs = name->text() == "Amulet\nof the Fox";
        QCOMPARE(name->isReadOnly(), !nameShownAsItIs);
        h.find<QLineEdit>("Edit3")->setText("1201");
        h.find<QPushButton>("Button3")->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QVERIFY(h.work.exists("GameMechanics/Artifact/AmuletOfTheFox.xdb"));
        QVERIFY(!h.work.exists("Text/Game/Artifacts/AmuletOfTheFox/Description.txt"));
        QVERIFY(!h.work.exists("Text/Game/Artifacts/AmuletOfTheFox/Name.txt"));

        // An edit elsewhere in the description keeps the no-break space.
        auto* field = h.find<QPlainTextEdit>("TabSheet1Description");
        QTextCursor end(field->document());
        end.movePosition(QTextCursor::End);
        end.insertText("s");
        h.find<QPushButton>("Button3")->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QCOMPARE(h.saved("Text/Game/Artifacts/AmuletOfTheFox/Description.txt"), "\xFF\xFE" + utf16(description + "s"));
    }

    // A name that other objects refer to too: the page asks, naming them, before it writes.
    void aSharedNameAsksBeforeItIsChanged()
    {
        WindowHarness h;
        h.program.write("GameMechanics/Artifact/FoxTwin.xdb", h.program.read("GameMechanics/Artifact/AmuletOfTheFox.xdb"));
        restart(h);
        h.window->pages()->setCurrentIndex(tabs::Artifacts);
        h.choose(h.find<FileList>("FileListBox1"), "AmuletOfTheFox.xdb");
        typeName(h.find<QLineEdit>("TabSheet1Name"), "Amulet of Two");
        auto* save = h.find<QPushButton>("Button3");

        save->click(); // answered No
        QCOMPARE(h.desktop.questions.size(), 1);
        QVERIFY2(h.desktop.questions.first().contains("artifact FoxTwin.xdb")
                     && !h.desktop.questions.first().contains("AmuletOfTheFox.xdb\n"),
                 qPrintable(h.desktop.questions.first()));
        QVERIFY(!h.work.exists("GameMechanics/Artifact/AmuletOfTheFox.xdb"));
        QVERIFY(!h.work.exists("Text/Game/Artifacts/AmuletOfTheFox/Name.txt"));
        QCOMPARE(h.find<QLabel>("TabSheet1Status")->text(), QString("Nic nie zapisano."));

        h.desktop.answers = {true};
        save->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(errors(h)));
        QCOMPARE(h.desktop.questions.size(), 2);
        QVERIFY(h.saved("Text/Game/Artifacts/AmuletOfTheFox/Name.txt").endsWith(utf16("Amulet of Two")));
        QVERIFY(h.work.exists("GameMechanics/Artifact/AmuletOfTheFox.xdb"));
    }
};

KELDORIAN_WIDGET_TEST(ObjectTextFieldsTest)
#include "ObjectTextFieldsTest.moc"
