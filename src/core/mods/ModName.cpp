/*
 * Decides whether a typed text can serve as a mod's file name, and completes it with an extension.
 * The two steps are independent: check judges the name as typed and throws, while withExtension
 * validates nothing, so check has to come first.
 */
#include "core/mods/ModName.h"

#include "core/Error.h"
#include "core/app/Text.h"

namespace modname {

void check(const QString& name, const QString& what)
{
    const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString reason;
    // Trimming serves this test alone; the name is neither changed nor returned, so outer spaces
    // remain in what the caller uses.
    if (name.trimmed().isEmpty()) {
        reason = text::pick(QStringLiteral("nazwa nie może być pusta"), QStringLiteral("a name cannot be empty"));
    } else if (name == QStringLiteral(".") || name == QStringLiteral("..")) {
        reason = text::pick(QStringLiteral("nazwa nie może być \".\" ani \"..\""),
                            QStringLiteral("a name cannot be \".\" or \"..\""));
    } else {
        for (const QChar c : name) {
            if (c.unicode() < 32 || forbidden.contains(c)) {
                reason = text::pick(QStringLiteral("nazwa nie może zawierać znaków < > : \" / \\ | ? * (Windows "
                                                   "ich nie dopuszcza) ani znaków sterujących"),
                                    QStringLiteral("a name cannot hold < > : \" / \\ | ? * (Windows forbids them) "
                                                   "or control characters"));
                // One bad character is enough, as the message lists them all.
                break;
            }
        }
    }
    if (reason.isEmpty())
        return;
    // The three texts are filled in by one arg call, so a "%1" typed inside the name is not taken
    // for a placeholder.
    throw KeldorianError(text::pick(QStringLiteral("%1: \"%2\" nie nadaje się na nazwę MODa (%3)."),
                                    QStringLiteral("%1: \"%2\" cannot name a MOD (%3)."))
                             .arg(what, name, reason));
}

// "new" with "mod.bak" gives "new.bak", and "v1.2" gives "v1.2.bak", since only the two listed
// extensions count as one. oldName must be a bare file name: a dot in a folder's name would be
// found as well.
QString withExtension(const QString& newName, const QString& oldName)
{
    const qsizetype dot = oldName.lastIndexOf('.');
    const bool listed = newName.endsWith(QStringLiteral(".h5m"), Qt::CaseInsensitive)
                        || newName.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive);
    // A dot at position 0 starts a hidden file's name and a missing one gives -1; neither leaves
    // an extension to carry over.
    if (listed || dot <= 0)
        return newName;
    return newName + oldName.mid(dot);
}

} // namespace modname
