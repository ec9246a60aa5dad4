/*
 * Binds plain Qt controls to the fields of two small tables, loads XML written to a temporary
 * folder, and compares what the controls show and what the binder reads back. One table has a
 * field of every codec, the other three forms of number, and each has an EditedFile subclass that
 * loads it. The tests that load a file go through the same order: load, bind, show, then read the
 * values. A number or an identifier the file holds out of form comes back as stored until its
 * control changes; once edited it has to fit the form, or reading throws UsageError.
 */
#include "core/base/Error.h"
#include "core/editors/EditedFile.h"
#include "support/TempFolder.h"
#include "support/WidgetTests.h"
#include "ui/editors/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Captions come first, identifiers second. Row 0 stands for DARK and row 1 for LIGHT, the indexes
// the tests expect in the selector.
const ValueTable schools{{"Mrok", "DARK"}, {"Światło", "LIGHT"}};

// A file of every codec: text, rows with an identifier for "no row", flag, signed number,
// and an optional field a file may lack.
const FieldTable& everyCodec()
{
    static const FieldTable table{
        textField("name", "Name", atLine(1)),
        rowsField("school", "School", atLine(2), schools, "ADVENTURE"),
        flagField("merchant", "Merchant", atLine(3)),
        signedField("luck", "Luck", atLine(4)),
        optionalField(textField("extra", "Extra", withPrefix("\t<Extra>"))),
    };
    return table;
}

// Number fields of each form.
const FieldTable& numbers()
{
    static const FieldTable table{
        numberField("price", "Price", atLine(1)),
        signedField("luck", "Luck", atLine(2)),
        numberField("ratio", "Ratio", atLine(3), NumberForm::Decimal),
    };
    return table;
}

class Numbers : public EditedFile {
public:
    Numbers() : EditedFile(numbers()) {}
    QString gamePath() const override { return "n.xdb"; }
};

class Sample : public EditedFile {
public:
    Sample() : EditedFile(everyCodec()) {}
    QString gamePath() const override { return "x.xdb"; }
};

} // namespace

class FieldBinderTest : public QObject {
    Q_OBJECT

private slots:
    void showsAndWritesBackEveryCodec_data()
    {
        // The first four columns go into the file, the last three are what the controls must show.
        // A school row of -1 means that nothing is selected, and sign row 1 is the minus.
        QTest::addColumn<QByteArray>("school");
        QTest::addColumn<QByteArray>("merchant");
        QTest::addColumn<QByteArray>("luck");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<int>("schoolRow");
        QTest::addColumn<int>("signRow");
        QTest::addColumn<QString>("digits");
        // "-2" is split over two controls: the sign selector goes to row 1 and the edit shows "2".
        QTest::newRow("known row, minus") << QByteArray("LIGHT") << QByteArray("true") << QByteArray("-2") << true
                                          << 1 << 1 << "2";
        // ADVENTURE is the table's identifier for no row, so the selector stays empty and still
        // reads back as ADVENTURE.
        QTest::newRow("no row") << QByteArray("ADVENTURE") << QByteArray("false") << QByteArray("0") << false << -1
                                << 0 << "0";
        // CHAOS is in no row, yet it must come back unchanged. "True" differs from "true" in case
        // alone and leaves the box cleared, and an empty number shows as empty digits on sign row
        // 0.
        QTest::newRow("unknown kept") << QByteArray("CHAOS") << QByteArray("True") << QByteArray("") << true << -1
                                      << 0 << "";
    }

    void showsAndWritesBackEveryCodec()
    {
        QFETCH(QByteArray, school);
        QFETCH(QByteArray, merchant);
        QFETCH(QByteArray, luck);
        QFETCH(bool, extra);
        QFETCH(int, schoolRow);
        QFETCH(int, signRow);
        QFETCH(QString, digits);

        TempFolder folder;
        // Fields found by line depend on this order. Extra stands last, so leaving it out moves no
        // other field. The blanks around "a b" show that text is not trimmed.
        folder.write("x.xdb", "<X>\n\t<Name> a b </Name>\n\t<School>" + school + "</School>\n\t<Merchant>" + merchant
                                  + "</Merchant>\n\t<Luck>" + luck + "</Luck>\n"
                                  + (extra ? "\t<Extra>7</Extra>\n" : "") + "</X>\n");
        Sample file;
        file.load(folder.file("x.xdb"));

        QLineEdit name, digitsEdit, extraEdit;
        QComboBox rows, sign;
        rows.addItems(schools.captions());
        sign.addItems(FieldBinder::signRows());
        QCheckBox flag;
        FieldBinder binder(everyCodec());
        binder.bind("name", &name);
        binder.bind("school", &rows);
        binder.bind("merchant", &flag);
        // A signed field takes two controls, a selector for the sign and an edit for the digits.
        binder.bind("luck", &sign, &digitsEdit);
        binder.bind("extra", &extraEdit);
        binder.show(file);

        QCOMPARE(name.text(), QString(" a b "));
        QCOMPARE(rows.currentIndex(), schoolRow);
        QCOMPARE(flag.isChecked(), merchant == "true");
        QCOMPARE(sign.currentIndex(), signRow);
        QCOMPARE(digitsEdit.text(), digits);
        // An optional field that the file lacks disables its control.
        QCOMPARE(extraEdit.isEnabled(), extra);

        // Unchanged controls give back what the file holds; a flag other than "true" reads as cleared.
        FieldValues expected{{"name", " a b "}, {"school", school}, {"merchant", merchant == "true" ? "true" : "false"},
                             {"luck", luck}};
        // A field the file lacks yields no entry at all, not an empty one.
        if (extra)
            expected.append(qMakePair(QString("extra"), QByteArray("7")));
        QCOMPARE(binder.values(), expected);

        // A row the user picks replaces a kept identifier.
        rows.setCurrentIndex(0);
        QCOMPARE(binder.value("school"), QByteArray("DARK"));
    }

    void aMinusSignBeforeANegativeNumberIsRefused()
    {
        QComboBox sign;
        sign.addItems(FieldBinder::signRows());
        QLineEdit digits;
        // No file is shown here, so there is no stored value to fall back on and the controls
        // alone decide.
        FieldBinder binder(everyCodec());
        binder.bind("luck", &sign, &digits);
        sign.setCurrentIndex(1);
        digits.setText("3");
        QCOMPARE(binder.value("luck"), QByteArray("-3"));
        // The selector still says minus, so the two controls together would make "--3".
        digits.setText("-3");
        QVERIFY_THROWS_EXCEPTION(UsageError, binder.values());
    }

    void numbersTakeTheirFormWhileTypedAndASaveNamesTheLabel();
};

void FieldBinderTest::numbersTakeTheirFormWhileTypedAndASaveNamesTheLabel()
{
    TempFolder folder;
    folder.write("n.xdb", "<N>\n\t<Price>1.5e</Price>\n\t<Luck>--2</Luck>\n\t<Ratio>0.5</Ratio>\n</N>\n");
    Numbers file;
    file.load(folder.file("n.xdb"));

    // A page: one label in a form, the others buddies in a grid.
    QWidget page;
    auto* price = new QLineEdit;
    auto* sign = new QComboBox;
    sign->addItems(FieldBinder::signRows());
    auto* luck = new QLineEdit;
    auto* ratio = new QLineEdit;
    auto* form = new QFormLayout;
    // This overload of addRow sets no buddy, so only the form layout ties the label to the price.
    form->addRow(new QLabel("Koszt zakupu:"), price);
    auto* grid = new QGridLayout;
    auto* luckLabel = new QLabel("Szczęście:");
    luckLabel->setBuddy(luck);
    grid->addWidget(luckLabel, 0, 0);
    grid->addWidget(sign, 0, 1);
    grid->addWidget(luck, 0, 2);
    auto* ratioLabel = new QLabel("Udział:");
    ratioLabel->setBuddy(ratio);
    grid->addWidget(ratioLabel, 1, 0);
    grid->addWidget(ratio, 1, 2);
    // The page becomes the parent of the layouts and, through them, of the controls, so it deletes
    // them all.
    auto* column = new QVBoxLayout(&page);
    column->addLayout(form);
    column->addLayout(grid);

    FieldBinder binder(numbers());
    binder.bind("price", price);
    binder.bind("luck", sign, luck);
    binder.bind("ratio", ratio);
    binder.show(file);

    // Stored values out of form show as they are and go back untouched.
    QCOMPARE(price->text(), QString("1.5e"));
    // The first minus of "--2" goes to the selector and the rest stays in the edit; joined again
    // they give the stored "--2".
    QCOMPARE(luck->text(), QString("-2"));
    QCOMPARE(binder.values(), (FieldValues{{"price", "1.5e"}, {"luck", "--2"}, {"ratio", "0.5"}}));

    // Typing keeps only what the form can become.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
    } typing[] = {{price, "a1-2.x3", "123"}, {luck, "-4x2", "42"}, {ratio, "-1a.2.5", "-1.25"}};
    // Keys arrive one at a time, and a refused one leaves the text as it was. The luck edit drops
    // even a leading minus, because the selector holds the sign: it is still on minus from the
    // loaded file, so "42" reads as "-42". The ratio takes one leading minus and one point, so
    // "-1a.2.5" ends as "-1.25".
    for (const auto& t : typing) {
        t.edit->clear();
        QTest::keyClicks(t.edit, t.typed);
        QCOMPARE(t.edit->text(), QString(t.shown));
    }
    QCOMPARE(binder.values(), (FieldValues{{"price", "123"}, {"luck", "-42"}, {"ratio", "-1.25"}}));

    // A value out of form that the file does not hold names the field by its label.
    const struct {
        QLineEdit* edit;
        const char* text;
        const char* label;
    } refused[] = {{price, "12a", "\"Koszt zakupu\""}, {price, "", "\"Koszt zakupu\""}, {ratio, "1.", "\"Udział\""}};
    for (const auto& r : refused) {
        const QString before = r.edit->text();
        // setText goes past the filter on typing, so the check made on reading has to catch the
        // value. "1." can be typed on the way to "1.5" but is no finished number.
        r.edit->setText(r.text);
        try {
            binder.values();
            QFAIL(r.text);
        } catch (const UsageError& e) {
            QVERIFY2(e.message().contains(r.label), qPrintable(e.message()));
        }
        // Put back so that the next round has a single bad field; otherwise the message could name
        // this one.
        r.edit->setText(before);
    }
    // Gives "--3", which is not the "--2" the file holds, so it is not let through as a stored
    // value.
    sign->setCurrentIndex(1);
    luck->setText("-3");
    try {
        binder.values();
        QFAIL("two minus signs");
    } catch (const UsageError& e) {
        QVERIFY2(e.message().contains("\"Szczęście\""), qPrintable(e.message()));
    }
}

KELDORIAN_WIDGET_TEST(FieldBinderTest)
#include "FieldBinderTest.moc"
