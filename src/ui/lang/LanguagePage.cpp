/*
 * Lets the user choose between Polish and English and applies the choice. Choosing an entry only
 * enables the button; its click asks the leave check, stores the language and then either runs the
 * caption loader at once or, for Polish, tells the user to restart. Both callbacks may be unset:
 * without a leave check the change goes ahead, without a loader no captions are put.
 */
#include "ui/lang/LanguagePage.h"

#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/session/Settings.h"
#include "ui/app/AboutBox.h"
#include "ui/app/Focus.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/lang/QtTranslations.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const RegisteredPage languagePageRegistration{920, "TabSheet15", LanguagePage::staticMetaObject,
                                   [](Workspace& state) -> QWidget* { return new LanguagePage(state); }};

} // namespace

LanguagePage::LanguagePage(const Workspace& state, QWidget* parent)
    : QWidget(parent), state_(state)
{
    setObjectName(QLatin1String(languagePageRegistration.name()));

    auto* group = named(new QGroupBox(QStringLiteral("Language\\Język")), "GroupBox17");
    // The order of the entries matters: showEnglish and Button23Click both take index 0 as Polish
    // and index 1 as English.
    ComboBox41 = makeSelector("ComboBox41", {QStringLiteral("Polish\\Polski"), QStringLiteral("English\\Angielski")});
    ComboBox41->setCurrentIndex(0);
    Button23 = named(new QPushButton(QStringLiteral("Apply\\Zastosuj")), "Button23");
    Button23->setEnabled(false);
    ProgressBar18 = named(new QProgressBar, "ProgressBar18");
    ProgressBar18->setRange(0, 10);
    ProgressBar18->hide();

    auto* grid = new QGridLayout(group);
    grid->addWidget(makeLabel("Label167", QStringLiteral("Current language\\Obecny język:")), 0, 0);
    grid->addWidget(ComboBox41, 1, 0);
    grid->addWidget(Button23, 1, 1);
    grid->addWidget(ProgressBar18, 2, 0, 1, 2);

    auto* picture = makeLabel("Image5", QString());
    picture->setPixmap(AboutBox::emblem(260));
    picture->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout;
    column->addWidget(group);
    column->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addLayout(column, 2);
    page->addWidget(picture, 3);

    // activated comes from the user's choice only, even of the entry already current, so choosing
    // the same language again also enables the button.
    connect(ComboBox41, &QComboBox::activated, this, shell::guarded(this, &LanguagePage::ComboBox41Change));
    connect(Button23, &QPushButton::clicked, this, shell::guarded(this, &LanguagePage::Button23Click));
}

void LanguagePage::showEnglish(bool english)
{
    const QSignalBlocker quiet(ComboBox41);
    ComboBox41->setCurrentIndex(english ? 1 : 0);
}

void LanguagePage::ComboBox41Change()
{
    Button23->setEnabled(true);
}

void LanguagePage::Button23Click()
{
    // A refusal returns before anything is stored; the button stays enabled, so the user can try
    // again.
    if (leaveCheck_ && !leaveCheck_())
        return;
    if (ComboBox41->currentIndex() == 1) {
        settings::writeLang(state_.programFolder, QStringLiteral("EN"));
        // The flag follows the captions: it is set only once every caption file was applied.
        ProgressBar18->setValue(0);
        ProgressBar18->show();
        try {
            if (englishLoader_)
                englishLoader_([this](int position) { ProgressBar18->setValue(position); });
        } catch (...) {
            // A failed load passes the exception on, so the flag and Qt's texts below are not
            // switched and the button stays enabled.
            ProgressBar18->hide();
            throw;
        }
        ProgressBar18->hide();
        ProgressBar18->setValue(0);
        text::setEnglish(true);
        useQtTranslations(true);
    } else {
        settings::writeLang(state_.programFolder, QStringLiteral("PL"));
        shell::message(this, QStringLiteral("Język programu zostanie zmieniony po restarcie aplikacji\\You must restart application to take effects"),
                       QStringLiteral("Zmiana powłoki językowej\\Change language"));
        // From here texts picked at run time are Polish, while captions already on the windows
        // stay as they are until the restart.
        text::setEnglish(false);
        useQtTranslations(false);
    }
    disableKeepingFocus(Button23, ComboBox41);
}
