/*
 * Rejects file names that cannot serve for a mod and completes the name typed for a rename. The
 * check goes from blank names through forbidden characters to device names, keeps the reason of
 * the first test that fails and throws one message built from it. Both public functions work on
 * the text alone and do not look at the disk, and completing a name does not check it.
 */
#include "core/mods/ModName.h"

#include "core/base/Error.h"
#include "core/base/Text.h"

#include <QStringList>

namespace modname {

namespace {

// Windows takes these names, in any case and with any extension ("nul.h5m"), for its devices:
// a file so named cannot be made or found there.
bool isDeviceName(const QString& name)
{
    // Cut at the first dot, not the last, so "nul.tar.h5m" gives "nul"; chopping the spaces next
    // makes "nul .h5m" give it too.
    QString stem = name.section('.', 0, 0);
    while (stem.endsWith(' '))
        stem.chop(1);
    stem = stem.toUpper();
    static const QStringList devices{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (devices.contains(stem))
        return true;
    // COM and LPT with one digit, the superscript ones among them.
    static const QString digits = QStringLiteral("0123456789\u00B9\u00B2\u00B3");
    // The size test comes first because it guards stem[3]: "com7" matches, "COM10" and "COMA" do
    // not.
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && digits.contains(stem[3]);
}

} // namespace

void check(const QString& name, const QString& what)
{
    const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString reason;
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
                break;
            }
        }
        if (reason.isEmpty() && isDeviceName(name)) {
            reason = text::pick(QStringLiteral("Windows zastrzega tę nazwę dla urządzenia (CON, PRN, AUX, NUL, "
                                               "COM0–COM9, LPT0–LPT9), także z rozszerzeniem"),
                                QStringLiteral("Windows keeps this name for a device (CON, PRN, AUX, NUL, COM0-COM9, "
                                               "LPT0-LPT9), also with an extension"));
        }
    }
    if (reason.isEmpty())
        return;
    // The three-argument arg fills its places in one pass, so a "%3" typed in name is shown as it
    // stands.
    throw KeldorianError(text::pick(QStringLiteral("%1: \"%2\" nie nadaje się na nazwę MODa (%3)."),
                                    QStringLiteral("%1: \"%2\" cannot name a MOD (%3)."))
                             .arg(what, name, reason));
}

QString withExtension(const QString& newName, const QString& oldName)
{
    const qsizetype dot = oldName.lastIndexOf('.');
    const bool listed = newName.endsWith(QStringLiteral(".h5m"), Qt::CaseInsensitive)
                        || newName.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive);
    // From "old.h5m", a typed "Foo.v2" becomes "Foo.v2.h5m". An oldName without a dot (-1) or with
    // only a leading one (0) has no extension to lend.
    if (listed || dot <= 0)
        return newName;
    return newName + oldName.mid(dot);
}

} // namespace modname
