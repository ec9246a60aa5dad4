#include "core/Error.h"
#include "core/editors/EditedFile.h"
#include "support/WidgetTests.h"
#include "support/TempFolder.h"
#include "ui/editors/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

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

class Sample : public EditedFile {
public:
    Sample() : EditedFile(everyCodec()) {}
    QString destination(const QString& workFolder) const override { return workFolder + "/x.xdb"; }
};

} // namespace

class FieldBinderTest : public QObject {
    Q_OBJECT

private slots:
    void showsAndWritesBackEveryCodec_data()
    {
        QTest::addColumn<QByteArray>("school");
        QTest::addColumn<QByteArray>("merchant");
        QTest::addColumn<QByteArray>("luck");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<int>("schoolRow");
        QTest::addColumn<int>("signRow");
        QTest::addColumn<QString>("digits");
        QTest::newRow("known row, minus") << QByteArray("LIGHT") << QByteArray("true") << QByteArray("-2") << true
                                          << 1 << 1 << "2";
        QTest::newRow("no row") << QByteArray("ADVENTURE") << QByteArray("false") << QByteArray("0") << false << -1
                                << 0 << "0";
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
        binder.bind("luck", &sign, &digitsEdit);
        binder.bind("extra", &extraEdit);
        binder.show(file);

        QCOMPARE(name.text(), QString(" a b "));
        QCOMPARE(rows.currentIndex(), schoolRow);
        QCOMPARE(flag.isChecked(), merchant == "true");
        QCOMPARE(sign.currentIndex(), signRow);
        QCOMPARE(digitsEdit.text(), digits);
        QCOMPARE(extraEdit.isEnabled(), extra);

        // Unchanged controls give back what the file holds; a flag other than "true" reads as cleared.
        FieldValues expected{{"name", " a b "}, {"school", school}, {"merchant", merchant == "true" ? "true" : "false"},
                             {"luck", luck}};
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
        FieldBinder binder(everyCodec());
        binder.bind("luck", &sign, &digits);
        sign.setCurrentIndex(1);
        digits.setText("3");
        QCOMPARE(binder.value("luck"), QByteArray("-3"));
        digits.setText("-3");
        QVERIFY_THROWS_EXCEPTION(UsageError, binder.values());
    }
};

KELDORIAN_WIDGET_TEST(FieldBinderTest)
#include "FieldBinderTest.moc"
