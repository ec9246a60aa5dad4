/*
 * Wraps Qt's modal dialogs and the desktop's file opening in plain functions that return bools,
 * strings or optionals. Each of them first looks in the one shared Hooks object and calls the
 * replacement found there, without the owner; otherwise it opens the real dialog over the owner's
 * window. guard() reports failures through error(), so a replaced error hook receives those too.
 */
#include "ui/app/Shell.h"

#include "core/base/Error.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

namespace shell {

Hooks& hooks()
{
    // Made on the first call and shared from then on. An empty std::function tests false, so a
    // hook nobody set leaves the real dialog in use.
    static Hooks installed;
    return installed;
}

namespace {

// Dialogs are parented to the top-level window, not to the control that asked; a null owner gives
// a dialog without a parent.
QWidget* windowOf(QWidget* owner) { return owner ? owner->window() : nullptr; }

} // namespace

void message(QWidget* owner, const QString& text, const QString& caption)
{
    if (hooks().message)
        return hooks().message(text, caption);
    QMessageBox::information(windowOf(owner), caption, text);
}

void warning(QWidget* owner, const QString& text, const QString& caption)
{
    if (hooks().warning)
        return hooks().warning(text, caption);
    QMessageBox::warning(windowOf(owner), caption, text);
}

void error(QWidget* owner, const QString& text)
{
    if (hooks().error)
        return hooks().error(text);
    QMessageBox::critical(windowOf(owner), QStringLiteral("Keldorian"), text);
}

bool confirm(QWidget* owner, const QString& text, const QString& caption)
{
    if (hooks().confirm)
        return hooks().confirm(text, caption);
    // No is the default button and also what Escape gives, so only a deliberate Yes returns true.
    return QMessageBox::question(windowOf(owner), caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

bool confirm(QWidget* owner, const QString& text, const QString& details, const QString& caption)
{
    if (hooks().confirm)
        return hooks().confirm(text + QStringLiteral("\n\n") + details, caption);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, windowOf(owner));
    box.setDefaultButton(QMessageBox::No);
    box.setDetailedText(details);
    return box.exec() == QMessageBox::Yes;
}

bool confirmAction(QWidget* owner, const QString& text, const QString& caption, const QString& acceptText)
{
    if (hooks().confirm)
        return hooks().confirm(text, caption);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Cancel, windowOf(owner));
    QPushButton* accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // The accept button is not a standard button, so the result of exec() cannot identify it and
    // the clicked button is compared instead. Escape counts as Cancel and gives false.
    return box.clickedButton() == accept;
}

Unsaved askUnsaved(QWidget* owner, const QString& text)
{
    if (hooks().askUnsaved)
        return hooks().askUnsaved(text);
    const auto answer = QMessageBox::warning(windowOf(owner), QStringLiteral("Keldorian"), text,
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                             QMessageBox::Save);
    // Whatever is neither Save nor Discard, closing the box included, becomes Cancel, so edits are
    // not dropped by accident.
    return answer == QMessageBox::Save ? Unsaved::Save : answer == QMessageBox::Discard ? Unsaved::Discard
                                                                                         : Unsaved::Cancel;
}

std::optional<QString> pickFolder(QWidget* owner, const QString& title)
{
    if (hooks().pickFolder)
        return hooks().pickFolder(title);
    const QString chosen = QFileDialog::getExistingDirectory(windowOf(owner), title, QDir::homePath());
    if (chosen.isEmpty())
        return std::nullopt;
    // The dialog leaves out the final "/" except for a root: "/games/db" becomes "/games/db/",
    // while "/" stays as it is. A hook's answer is returned unchanged, so a hook must add the "/"
    // itself.
    return chosen.endsWith('/') ? chosen : chosen + '/';
}

std::optional<QString> askText(QWidget* owner, const QString& caption, const QString& prompt,
                               const QString& initial)
{
    if (hooks().askText)
        return hooks().askText(caption, prompt, initial);
    bool ok = false;
    const QString answer = QInputDialog::getText(windowOf(owner), caption, prompt, QLineEdit::Normal,
                                                 initial, &ok);
    // The flag, not the text, tells a cancel: accepting an empty box returns an empty string,
    // which is still an answer.
    if (!ok)
        return std::nullopt;
    return answer;
}

QString openFileName(QWidget* owner, const QString& filter, const QString& folder)
{
    if (hooks().openFileName)
        return hooks().openFileName(filter, folder);
    return QFileDialog::getOpenFileName(windowOf(owner), QString(), folder, filter);
}

bool open(const QString& path)
{
    if (hooks().open)
        return hooks().open(path);
    // Built as a file URL so that characters such as "#" stay part of the path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void guard(QWidget* owner, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const KeldorianError& failure) {
        // Caught before the general case so that the box shows message() rather than what().
        // Exceptions must not travel on into Qt's event loop, which does not support them.
        error(owner, failure.message());
    } catch (const std::exception& failure) {
        error(owner, QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace shell
