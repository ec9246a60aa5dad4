#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;
class QWidget;

// The desktop services the program leans on: message boxes, the folder picker,
// the input box, the open-file dialog and opening a file with its program.
// Tests replace the modal ones through hooks() so that nothing blocks.
namespace shell {

// The answers to "the form holds unsaved edits".
enum class Unsaved { Save, Discard, Cancel };

struct Hooks {
    std::function<void(const QString& text, const QString& caption)> message;
    std::function<void(const QString& text)> error;
    std::function<void(const QString& text, const QString& caption)> warning;
    std::function<bool(const QString& text, const QString& caption)> confirm;
    std::function<Unsaved(const QString& text)> askUnsaved;
    std::function<std::optional<QString>(const QString& title)> pickFolder;
    std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                         const QString& initial)> askText;
    std::function<QString(const QString& filter, const QString& folder)> openFileName;
    std::function<bool(const QString& path)> open;
};
Hooks& hooks();

// An information box with an OK button.
void message(QWidget* owner, const QString& text, const QString& caption);
// A warning box: done, but with something the user should know.
void warning(QWidget* owner, const QString& text, const QString& caption);
// A critical box with the failure's message.
void error(QWidget* owner, const QString& text);
// Yes (true) or No.
bool confirm(QWidget* owner, const QString& text, const QString& caption);
// The same with details the box shows on request (a list of files); tests get them after the
// text, through hooks().confirm.
bool confirm(QWidget* owner, const QString& text, const QString& details, const QString& caption);
// A question with a button that does what acceptText says and Cancel: true for the first.
// Tests answer it through hooks().confirm.
bool confirmAction(QWidget* owner, const QString& text, const QString& caption, const QString& acceptText);
// Save, Discard or Cancel (Qt's standard buttons), for edits a change would drop.
Unsaved askUnsaved(QWidget* owner, const QString& text);
// The chosen folder with one trailing "/", or nothing when cancelled.
std::optional<QString> pickFolder(QWidget* owner, const QString& title);
// The entered text, or nothing when cancelled.
std::optional<QString> askText(QWidget* owner, const QString& caption, const QString& prompt,
                               const QString& initial);
// The chosen file's full path, or empty when cancelled.
QString openFileName(QWidget* owner, const QString& filter, const QString& folder = {});
// Hands a file to the desktop, to open with the program it associates with
// the file's kind. False when the desktop could not take it.
bool open(const QString& path);

// Runs an event handler; a failure ends it with one error box owned by owner's
// window. What the handler did before the failure stays done.
void guard(QWidget* owner, const std::function<void()>& handler);

// A slot that runs page->handler() inside guard().
template <typename Page>
auto guarded(Page* page, void (Page::*handler)())
{
    return [page, handler] { guard(page, [page, handler] { (page->*handler)(); }); };
}

} // namespace shell
