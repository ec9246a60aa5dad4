#include "ui/mods/ModMakerPage.h"

#include "core/app/AppState.h"
#include "core/app/Text.h"
#include "core/mods/ModArchive.h"
#include "core/mods/ModPacking.h"
#include "core/mods/PackingWarnings.h"
#include "ui/app/Focus.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/lang/CaptionLoader.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const RegisteredPage modMakerPageRegistration{910, "TabSheet6", ModMakerPage::staticMetaObject,
                                   [](AppState& state) -> QWidget* { return new ModMakerPage(state); }};

} // namespace

ModMakerPage::ModMakerPage(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state)
{
    setObjectName(QLatin1String(modMakerPageRegistration.name()));

    auto* Label74 = makeLabel("Label74");
    Label74->setWordWrap(true);

    auto* GroupBox6 = named(new QGroupBox, "GroupBox6");
    Edit50 = named(new QLineEdit(QStringLiteral("MyMOD")), "Edit50");
    RadioButton1 = named(new QRadioButton, "RadioButton1");
    RadioButton2 = named(new QRadioButton, "RadioButton2");
    RadioButton1->setChecked(true);
    Edit51 = named(new QLineEdit, "Edit51");
    Edit51->setReadOnly(true);
    Edit51->setEnabled(false);
    Button9 = named(new QPushButton, "Button9");
    Button9->setFixedSize(26, 25);
    Button9->setEnabled(false);
    Button10 = named(new QPushButton, "Button10");
    Button10->setMinimumWidth(110);

    packingLabel_ = named(new QLabel, "packingLabel");
    captions::markRuntimeText(packingLabel_);
    packingProgress_ = named(new QProgressBar, "packingProgress");
    packingProgress_->setRange(0, 0);
    packingProgress_->setTextVisible(false);
    packingProgress_->setMaximumWidth(180);
    QSizePolicy keepPlace = packingProgress_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    packingProgress_->setSizePolicy(keepPlace);
    packingProgress_->hide();

    auto* ownFolder = new QHBoxLayout;
    ownFolder->addWidget(RadioButton2);
    ownFolder->addWidget(Edit51, 1);
    ownFolder->addWidget(Button9);

    auto* create = new QHBoxLayout;
    create->setSpacing(10);
    create->addWidget(packingProgress_);
    create->addWidget(packingLabel_, 1);
    create->addWidget(Button10);

    auto* options = new QGridLayout(GroupBox6);
    options->setVerticalSpacing(8);
    options->addWidget(makeLabel("Label75"), 0, 0);
    options->addWidget(Edit50, 0, 1);
    options->addWidget(makeLabel("Label76"), 1, 0, Qt::AlignTop);
    options->addWidget(RadioButton1, 1, 1);
    options->addLayout(ownFolder, 2, 1);
    options->addLayout(create, 3, 0, 1, 2);
    options->setColumnStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    page->addWidget(Label74);
    page->addWidget(GroupBox6);
    page->addStretch();
    auto* note = new QVBoxLayout;
    note->setSpacing(2);
    note->addWidget(makeLabel("Label77"));
    note->addWidget(makeLabel("Label78"));
    page->addLayout(note);
#ifndef Q_OS_WIN
    // The note on Windows' administrator rights concerns Windows alone.
    for (int line = 0; line < note->count(); ++line)
        note->itemAt(line)->widget()->hide();
#endif

    connect(RadioButton1, &QRadioButton::clicked, this, shell::guarded(this, &ModMakerPage::RadioButton1Click));
    connect(RadioButton2, &QRadioButton::clicked, this, shell::guarded(this, &ModMakerPage::RadioButton2Click));
    connect(Button9, &QPushButton::clicked, this, shell::guarded(this, &ModMakerPage::Button9Click));
    connect(Button10, &QPushButton::clicked, this, shell::guarded(this, &ModMakerPage::Button10Click));
}

void ModMakerPage::setOwnTargetFolder(const QString& folder)
{
    Edit51->setText(QDir::toNativeSeparators(folder));
}

void ModMakerPage::followWorkFolder(const QString& previous, const QString& folder)
{
    if (ownTargetFolder().isEmpty() || QDir(ownTargetFolder()) == QDir(previous))
        setOwnTargetFolder(folder);
}

QString ModMakerPage::ownTargetFolder() const
{
    return QDir::fromNativeSeparators(Edit51->text());
}

bool ModMakerPage::isPacking() const
{
    return packing_ != nullptr;
}

void ModMakerPage::RadioButton1Click()
{
    Edit51->setEnabled(false);
    Button9->setEnabled(false);
}

void ModMakerPage::RadioButton2Click()
{
    Edit51->setEnabled(true);
    Button9->setEnabled(true);
}

void ModMakerPage::Button9Click()
{
    const QString title = text::pick(QStringLiteral("Wskaż Własny folder, w którym zostanie zapisany MOD"),
                                     QStringLiteral("Browse for the folder in which the MOD will be saved"));
    if (const auto chosen = shell::pickFolder(this, title))
        setOwnTargetFolder(*chosen);
}

void ModMakerPage::Button10Click()
{
    if (packing_)
        return;
    const QString work = state_.workFolder;
    const QString target = RadioButton1->isChecked() ? work : ownTargetFolder();
    const PackPlan plan = modarchive::planPacking(target, Edit50->text(), work);
    // The older archive goes only once the new one is made.
    if (plan.replaces) {
        const bool replace = shell::confirm(
            this,
            text::pick(QStringLiteral("Archiwum \"%1\" już istnieje. Czy zastąpić je nowym?"),
                       QStringLiteral("The archive \"%1\" already exists. Replace it with a new one?"))
                .arg(QDir::toNativeSeparators(plan.archivePath)),
            text::pick(QStringLiteral("Utwórz MOD"), QStringLiteral("Create MOD")));
        if (!replace)
            return;
    }

    packing_ = new ModPacking(modarchive::findArchiver(), plan, this);
    connect(packing_, &ModPacking::finished, this, [this](const ModPacking::Result& result) {
        packing_->deleteLater();
        packing_ = nullptr;
        packingEnded(result);
    });
    focusWasOnButton_ = holdsFocus(Button10);
    disableKeepingFocus(Button10, Edit50);
    packingLabel_->setText(text::pick(QStringLiteral("Trwa tworzenie MODa..."), QStringLiteral("Creating the MOD...")));
    packingProgress_->show();
    packing_->start();
}

void ModMakerPage::packingEnded(ModPacking::Result result)
{
    // The archive is written either way; what will lose in the game is a warning.
    if (result.ok()) {
        const PackingWarnings warnings =
            packing::warnings(packing::knownGame(state_), state_.workFolder, result.archivePath);
        if (!warnings.isEmpty()) {
            result.outcome = ModPacking::Outcome::PackedWithWarning;
            result.message += QStringLiteral("\n\n") + warnings.message();
        }
    }
    if (result.ok())
        emit packed(result.archivePath);
    Button10->setEnabled(true);
    if (focusWasOnButton_ && holdsFocus(Edit50))
        Button10->setFocus(Qt::OtherFocusReason);
    packingLabel_->clear();
    packingProgress_->hide();
    switch (result.outcome) {
    case ModPacking::Outcome::Packed:
        shell::message(this, result.message, QStringLiteral("MODMaker"));
        break;
    case ModPacking::Outcome::PackedWithWarning:
        shell::warning(this, result.message, QStringLiteral("MODMaker"));
        break;
    case ModPacking::Outcome::Failed:
        shell::error(this, result.message);
        break;
    }
}
