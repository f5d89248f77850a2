#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <QTableWidgetItem>

namespace quorv::app {

// A push button found by its object name, added to a row of buttons; Enter in the
// dialog never presses it by accident.
inline QPushButton* addNamedButton(QWidget* parent, QBoxLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// A result cell: selectable and copyable, never edited.
inline QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace quorv::app
