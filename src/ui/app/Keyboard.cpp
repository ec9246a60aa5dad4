/*
 * Gives buttons and buddy labels their Alt letters by rewriting the "&" in their captions.
 * putMnemonics() serves the strip first, then lets each group start from the strip's letters and
 * add its own. Old markers are stripped before a new letter is sought, so repeated runs do not
 * pile them up.
 */
#include "ui/app/Keyboard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QWidget>

namespace keyboard {
namespace {

QString captionOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

void setCaption(QWidget* control, const QString& caption)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
}

// A label shows an "&" as a mnemonic only when it stands for a control; rich text never.
bool takesMnemonic(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->buddy() && !Qt::mightBeRichText(label->text());
    return qobject_cast<const QAbstractButton*>(control) != nullptr;
}

// Takes the first free letter of the caption and records it in used. With "r" taken, the plain
// caption "R&D" becomes "R&&D", and the marker goes in at 2 + 1 = 3, giving "R&&&D".
void give(QWidget* control, QSet<QChar>& used)
{
    if (!takesMnemonic(control))
        return;
    const QString caption = withoutMnemonic(captionOf(control));
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Compared in lower case, so "S" and "s" count as the same key.
        const QChar letter = caption[i].toLower();
        if (!caption[i].isLetter() || used.contains(letter))
            continue;
        used.insert(letter);
        QString marked = caption;
        marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The "&&" above moved the letter by one place per "&" before it.
        marked.insert(i + caption.left(i).count(QLatin1Char('&')), QLatin1Char('&'));
        setCaption(control, marked);
        return;
    }
    // No letter was free. The caption was reduced to plain text, so its "&" must be doubled again
    // or it would turn into a marker.
    setCaption(control, QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QList<QWidget*> controlsOf(QWidget* group)
{
    // The buttons first: they are the group's main controls, and the labels may be many.
    QList<QWidget*> buttons;
    QList<QWidget*> labels;
    // The search is recursive, so controls nested deep inside the group are found too.
    for (QWidget* child : group->findChildren<QWidget*>()) {
        if (!takesMnemonic(child) || withoutMnemonic(captionOf(child)).trimmed().isEmpty())
            continue;
        (qobject_cast<QLabel*>(child) ? labels : buttons) << child;
    }
    return buttons + labels;
}

} // namespace

QString withoutMnemonic(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // Of a pair, one "&" is kept and the second skipped: "&Save && e&xit" gives "Save &
            // exit". A lone "&" at the very end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                plain += caption[++i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

void putMnemonics(const QList<QWidget*>& strip, const QList<QWidget*>& groups)
{
    QSet<QChar> stripLetters;
    for (QWidget* control : strip)
        give(control, stripLetters);
    for (QWidget* group : groups) {
        // A fresh copy for each group: two groups may use the same letter, but neither may reuse
        // one of the strip's. MainWindow passes its tab pages as the groups.
        QSet<QChar> used = stripLetters;
        for (QWidget* control : controlsOf(group))
            give(control, used);
    }
}

} // namespace keyboard
