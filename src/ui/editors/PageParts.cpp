#include "ui/editors/PageParts.h"

#include "ui/app/Widgets.h"
#include "ui/editors/FieldBinder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit* makeNumberEdit(const char* objectName, int width)
{
    auto* edit = named(new QLineEdit, objectName);
    edit->setFixedWidth(width);
    return edit;
}

QGridLayout* makeCostRow(const QList<CostField>& costs, FieldBinder& binder)
{
    auto* row = new QGridLayout;
    row->setHorizontalSpacing(8);
    row->setVerticalSpacing(2);
    for (int column = 0; column < costs.size(); ++column) {
        const CostField& cost = costs[column];
        cost.label->setBuddy(cost.edit);
        row->addWidget(cost.label, 0, column);
        row->addWidget(cost.edit, 1, column);
        binder.bind(QString::fromLatin1(cost.key), cost.edit);
    }
    row->setColumnStretch(static_cast<int>(costs.size()), 1);
    return row;
}
