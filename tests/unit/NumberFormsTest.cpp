// Every number field of every kind takes the values of its form and refuses the rest, by the
// command line's check and by every edit; a value the file already holds goes back untouched.

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/document/LineDocument.h"
#include "core/document/LineGrammar.h"
#include "core/editors/Kinds.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QList<QByteArray> refusedByEveryForm{"",   "abc12", "ten", "1 5",  " 7",  "7 ",          "+5",
                                           "--2", "-x",   "-",   "1,5",  "0x10", "2147483648", "99999999999"};
const QList<QByteArray> takenByEveryForm{"0", "7", "1500", "2147483647"};

QList<QByteArray> takenBy(const Field& field)
{
    if (field.wholeUpTo >= 0)
        return {"0", "7", QByteArray::number(field.wholeUpTo)};
    QList<QByteArray> taken = takenByEveryForm;
    if (field.form == NumberForm::SignedWhole || field.form == NumberForm::Decimal)
        taken << "-2" << "-2147483647";
    if (field.form == NumberForm::Decimal)
        taken << "1.5" << "-0.25";
    return taken;
}

QList<QByteArray> refusedBy(const Field& field)
{
    QList<QByteArray> refused = refusedByEveryForm;
    if (field.wholeUpTo >= 0)
        refused << QByteArray::number(field.wholeUpTo + 1) << "-1";
    if (field.form == NumberForm::Whole)
        refused << "-2";
    if (field.form != NumberForm::Decimal)
        refused << "1.5";
    return refused;
}

// The keys whose game values may be negative: the artifact record's bonuses, and no other.
const QStringList signedKeys{"artifact-record/attack",    "artifact-record/defence", "artifact-record/knowledge",
                             "artifact-record/spell-power", "artifact-record/morale", "artifact-record/luck"};

class NumberForms : public testing::Test {
protected:
    void SetUp() override
    {
        text::setEnglish(true);
        program.copySample();
        state.programFolder = program.path();
        state.databaseFolder = program.file("GameMechanics");
        state.workFolder = work.path() + '/';
    }
    void TearDown() override { text::setEnglish(false); }

    // The first entry of the kind's list, with the first choice of every list option.
    QString firstEntry(const EditorKind& kind) const
    {
        QMap<QString, QString> options;
        for (const ListOption& option : kind.listOptions)
            options.insert(option.name, option.values().first());
        const QStringList entries = kind.list(state, options);
        if (entries.isEmpty())
            return {};
        QStringList parts;
        for (const ListOption& option : kind.listOptions)
            parts << option.values().first();
        return (parts << entries.first()).join('/');
    }

    TempFolder program;
    TempFolder work;
    Workspace state;
};

TEST_F(NumberForms, EveryNumberFieldTakesItsFormAndTheCommandLineNamesKeyAndForm)
{
    int numberFields = 0;
    for (const EditorKind& kind : editorKinds()) {
        for (const Field& field : kind.fields()) {
            SCOPED_TRACE((kind.name + '/' + field.key).toStdString());
            // No field is free text: each is a row, a flag or a number of a form.
            ASSERT_TRUE(field.codec == Codec::Rows || field.codec == Codec::Flag || field.form != NumberForm::None);
            if (field.form == NumberForm::None)
                continue;
            ++numberFields;
            EXPECT_EQ(field.form == NumberForm::SignedWhole, signedKeys.contains(kind.name + '/' + field.key));
            EXPECT_NE(field.form, NumberForm::Decimal); // the game's files hold no fraction in these fields
            EXPECT_FALSE(fields::allowed(field).isEmpty());
            for (const QByteArray& value : takenBy(field)) {
                EXPECT_TRUE(fields::inForm(field, value)) << value.constData();
                EXPECT_NO_THROW(fields::checkTyped(field, value)) << value.constData();
            }
            for (const QByteArray& value : refusedBy(field)) {
                EXPECT_FALSE(fields::inForm(field, value)) << value.constData();
                try {
                    fields::checkTyped(field, value);
                    ADD_FAILURE() << "took " << value.constData();
                } catch (const UsageError& e) {
                    EXPECT_TRUE(e.message().contains('"' + field.key + '"')) << e.message().toStdString();
                    EXPECT_TRUE(e.message().contains(fields::allowed(field))) << e.message().toStdString();
                }
            }
        }
    }
    EXPECT_GT(numberFields, 60);
}

TEST_F(NumberForms, AStoredOddValueGoesBackUntouchedAndATypedOneMustFit)
{
    const QByteArray odd = "1.5e";
    for (const EditorKind& kind : editorKinds()) {
        const QString entry = firstEntry(kind);
        ASSERT_FALSE(entry.isEmpty()) << kind.name.toStdString();
        for (const Field& field : kind.fields()) {
            if (field.form == NumberForm::None)
                continue;
            SCOPED_TRACE((kind.name + '/' + field.key).toStdString());
            std::unique_ptr<EditedFile> file = kind.open(state, entry);
            if (!file->has(field.key))
                continue;
            // The program's file holds a value the field's form does not take.
            LineDocument stored = LineDocument::load(file->path());
            const int line = file->lineOf(field.key);
            stored.setLine(line, *linegrammar::rewrite(stored.lineView(line), field.tag, odd));
            QFile out(file->path());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(stored.toBytes());
            out.close();

            file = kind.open(state, entry);
            EXPECT_EQ(file->value(field.key), odd);
            // Every value as loaded goes back; the odd one stays on its line.
            EXPECT_NO_THROW(file->edit(file->values()));
            EXPECT_EQ(linegrammar::value(file->document().lineView(line)), odd);
            EXPECT_THROW(file->edit({{field.key, "abc"}}), UsageError);
            EXPECT_THROW(file->edit({{field.key, odd + "0"}}), UsageError);
            EXPECT_EQ(file->value(field.key), odd);
            // A value of the form replaces it; a signed field takes a negative one.
            const QByteArray typed = field.form == NumberForm::SignedWhole ? "-7" : "7";
            file->edit({{field.key, typed}});
            EXPECT_EQ(file->value(field.key), typed);
            if (field.form != NumberForm::SignedWhole) {
                EXPECT_THROW(file->edit({{field.key, "-7"}}), UsageError);
            }

            // The next field starts from the sample's own file again.
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(sampleFile(QDir(program.path()).relativeFilePath(file->path())));
        }
    }
}

TEST(NumberForm, DecimalsTakeDigitsAroundOnePoint)
{
    Field decimal = numberField("ratio", "Ratio", atLine(2), NumberForm::Decimal);
    for (const char* value : {"0", "1.5", "-0.25", "12.0", "2147483647.75"})
        EXPECT_TRUE(fields::inForm(decimal, value)) << value;
    for (const char* value : {"", ".5", "5.", "1.2.3", "1,5", "-", "--1.5", "1.5e3", "nan", "2147483648.0"})
        EXPECT_FALSE(fields::inForm(decimal, value)) << value;
}

} // namespace
