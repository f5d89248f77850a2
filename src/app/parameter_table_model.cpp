/*
 * Adapts the core ParameterTable to Qt's item-view interface. Table row 0 holds the header texts,
 * which headerData serves, so model row r is table row r + 1. Reads go straight to table cells.
 * Writes go through setFixed or editCell, and afterwards the whole row is reported changed. Rows
 * past parameterCount() are listed but get no check box, tooltip or edit flags.
 */
#include "parameter_table_model.h"

#include <QBrush>
#include <QColor>

#include "circuit/parameter_table.h"
#include "help/parameter_help.h"

namespace quorv::app {

ParameterTableModel::ParameterTableModel(ParameterTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{}

int ParameterTableModel::rowCount(const QModelIndex& parent) const
{
    // A table with a header and three parameter rows gives three model rows; indexes with a parent
    // get none, which keeps the model flat.
    return parent.isValid() ? 0 : table_.rowCount() - 1;
}

int ParameterTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant ParameterTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    // Skips the header: model row 0 reads table row 1.
    const int row = index.row() + 1;
    const int column = index.column();
    // True only for rows at or below parameterCount(); later rows are shown but treated as not yet
    // built.
    const bool built = static_cast<size_t>(row) <= table_.parameterCount();
    // The fix column answers only with a check state and never with text, so a view draws just the
    // box.
    if (column == ParameterTable::kFixColumn) {
        if (role == Qt::CheckStateRole && built) return table_.fixed(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(table_.cell(row, column));
    // Every cell of a parameter's row says what the parameter means and its unit.
    if (role == Qt::ToolTipRole && built) {
        // The tooltip is looked up by the text in column 0 of the row; an empty answer gives no
        // tooltip at all.
        const std::string tip = parameterTooltip(table_.cell(row, 0));
        return tip.empty() ? QVariant() : QVariant(QString::fromStdString(tip));
    }
    // The result column is shaded grey only while the table reports the fitting layout.
    if (role == Qt::BackgroundRole && column == ParameterTable::kResultColumn && table_.fittingLayout())
        return QBrush(QColor(245, 245, 245));
    if (role == Qt::ForegroundRole) return QBrush(Qt::black);
    return {};
}

QVariant ParameterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1, so section 0 shows 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= table_.columnCount()) return {};
    return QString::fromStdString(table_.cell(0, section));
}

Qt::ItemFlags ParameterTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int column = index.column();
    const bool built = static_cast<size_t>(index.row() + 1) <= table_.parameterCount();
    if (!built) return f;
    if (column == ParameterTable::kFixColumn) return f | Qt::ItemIsUserCheckable;
    // On built rows only columns 1 to 3 take typed edits; every other column stays read-only.
    if (column >= 1 && column <= 3) return f | Qt::ItemIsEditable;
    return f;
}

bool ParameterTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid()) return false;
    const int row = index.row() + 1;
    if (index.column() == ParameterTable::kFixColumn && role == Qt::CheckStateRole) {
        // Only a full Qt::Checked fixes the row; any other state clears the flag.
        table_.setFixed(row, value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole) {
        table_.editCell(row, index.column(), value.toString().toStdString());
    } else {
        return false;
    }
    // The edit rules of fixed rows change other cells of the row too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

void ParameterTableModel::reload()
{
    // Nothing is done between the two calls because the table has already changed; the reset makes
    // views fetch every row and header again.
    beginResetModel();
    endResetModel();
}

}  // namespace quorv::app
