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

inline QLabel* makeLabel(const char* objectName, const QString& caption, QWidget* parent = nullptr)
{
    return named(new QLabel(caption, parent), objectName);
}

// A drop-down list without free typing.
inline QComboBox* makeSelector(const char* objectName, const QStringList& items,
                               QWidget* parent = nullptr)
{
    auto* box = named(new QComboBox(parent), objectName);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}
