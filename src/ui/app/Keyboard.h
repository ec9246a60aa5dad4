#pragma once

#include <QList>
#include <QString>

class QWidget;

// What the keyboard reaches without the mouse: the mnemonics (Alt and a letter) of buttons and
// of labels that stand for a control.
namespace keyboard {

// The caption as it reads, without the "&" that marks its mnemonic ("&&" is a plain "&").
QString withoutMnemonic(const QString& caption);

// Gives the buttons, then the labels with a buddy, of each group a mnemonic: the first letter
// of its caption that no control of the strip nor one before it in its group has. The strip's
// controls come first and share their letters with every group. Captions that already carry
// one are given another; run it again whenever the captions change.
void putMnemonics(const QList<QWidget*>& strip, const QList<QWidget*>& groups);

} // namespace keyboard
