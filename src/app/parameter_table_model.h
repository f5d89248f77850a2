#pragma once

#include <QAbstractTableModel>

namespace quorv {
class ParameterTable;
}

namespace quorv::app {

// A view model over the core parameter table: the header row becomes the
// horizontal header, parameter rows 1 ... P the model's rows. It owns no numbers:
// every edit goes through the table's edit rules, and column 5 shows the fix flag
// as a check box.
class ParameterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ParameterTableModel(ParameterTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Call after the core table changed shape or contents.
    void reload();

private:
    ParameterTable& table_;
};

}  // namespace quorv::app
