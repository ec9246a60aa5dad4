/*
 * Builds the small modal box that shows the emblem beside four lines of text. The constructor
 * creates the labels and calls showCredits() to fill three of them, finding each by its object
 * name. showEvent() runs showCredits() again before the box appears, so one long-lived box can be
 * reopened after the interface language has changed. emblem() needs no box, and MainWindow also
 * takes its window icon from it.
 */
#include "ui/app/AboutBox.h"

#include "core/base/Text.h"
#include "core/base/Version.h"
#include "ui/app/Widgets.h"

#include <QPainter>
#include <QPainterPath>

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm3"));
    setModal(true);
    setFixedSize(407, 153);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The window background takes the palette's Light colour.
    colours.setColor(QPalette::Window, colours.color(QPalette::Light));
    setPalette(colours);

    auto* picture = named(new QLabel(this), "Image1");
    picture->setPixmap(emblem(73));
    picture->setGeometry(25, 24, 73, 73);

    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    const struct {
        const char* name;
        QString text;
        int top;
    } lines[] = {
        {"Label1", QStringLiteral("Keldorian"), 24},
        {"Label2", QString(), 46},
        {"Label3", QString(), 88},
        {"Label4", QString(), 110},
    };
    for (const auto& line : lines) {
        QLabel* label = makeLabel(line.name, line.text, this);
        label->setFont(bold);
        // Each label is 407 - 104 - 8 = 295 pixels wide, which leaves 8 free at the right edge of
        // the fixed width.
        label->setGeometry(104, line.top, 407 - 104 - 8, 18);
    }
    // Must come after the loop, because it looks up the labels made there.
    showCredits();
}

void AboutBox::showCredits()
{
    // The result of findChild() is used unchecked, so these names must match the ones in the
    // constructor's table.
    findChild<QLabel*>(QStringLiteral("Label2"))
        ->setText(text::pick(QStringLiteral("Wersja: %1"), QStringLiteral("Version: %1"))
                      .arg(QLatin1String(keldorian::shownVersion)));
    findChild<QLabel*>(QStringLiteral("Label3"))
        ->setText(text::pick(QStringLiteral("Edytor mechaniki i modów Heroes V"),
                             QStringLiteral("Heroes V mechanics and mod editor")));
    findChild<QLabel*>(QStringLiteral("Label4"))
        ->setText(text::pick(QStringLiteral("© 2026 Zespół Keldorian"), QStringLiteral("© 2026 the Keldorian team")));
}

void AboutBox::showEvent(QShowEvent* event)
{
    // The version line and the credits are ours, not a caption file's: they follow the
    // interface language.
    showCredits();
    QDialog::showEvent(event);
}

QPixmap AboutBox::emblem(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing below uses a 100 by 100 grid, whatever the size asked for. Dividing by 100.0
    // keeps the fraction: 73 gives 0.73, where integer division would give 0.
    painter.scale(size / 100.0, size / 100.0);

    // A heater shield in deep red with a gold rim and a gold "K".
    QPainterPath shield;
    shield.moveTo(10, 8);
    shield.lineTo(90, 8);
    shield.lineTo(90, 45);
    shield.cubicTo(90, 72, 70, 88, 50, 96);
    shield.cubicTo(30, 88, 10, 72, 10, 45);
    shield.closeSubpath();
    QLinearGradient fill(0, 0, 0, 100);
    fill.setColorAt(0, QColor(158, 24, 32));
    fill.setColorAt(1, QColor(84, 8, 16));
    painter.setBrush(fill);
    // The rim is centred on the outline, so it reaches 2.5 units outside it: the left side at 10
    // is painted from 7.5, still within the grid.
    painter.setPen(QPen(QColor(212, 170, 60), 5));
    painter.drawPath(shield);

    QFont letter(QStringLiteral("serif"));
    letter.setBold(true);
    // In grid units as well: at size 73 the letter is about 42 pixels high.
    letter.setPixelSize(58);
    painter.setFont(letter);
    painter.setPen(QColor(240, 200, 90));
    painter.drawText(QRectF(10, 10, 80, 78), Qt::AlignCenter, QStringLiteral("K"));
    return pixmap;
}
