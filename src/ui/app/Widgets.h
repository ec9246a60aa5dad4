#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QStringList>

// Small makers for the named controls of the pages: every control carries its
// objectName, by which tests and the caption loader find it.
template <typename W>
W* named(W* widget, const char* objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// A label the caption table captions is made without text.
inline QLabel* makeLabel(const char* objectName, const QString& caption = {}, QWidget* parent = nullptr)
{
    return named(new QLabel(caption, parent), objectName);
}

// The most rows a drop-down list shows at a time; longer lists scroll.
inline constexpr int selectorRows = 20;

// A drop-down list without free typing. Its list opens below it, at most
// selectorRows tall: styles that open a menu over the whole screen instead
// ignore the limit, so the list style is asked for.
inline QComboBox* makeSelector(const char* objectName, const QStringList& items,
                               QWidget* parent = nullptr)
{
    auto* box = named(new QComboBox(parent), objectName);
    box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    box->setMaxVisibleItems(selectorRows);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}
