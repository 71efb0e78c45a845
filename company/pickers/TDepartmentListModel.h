#pragma once

#include <QAbstractTableModel>

#include <memory>

class IKjywrInfo;
class IKjywrInfos;

// The department records of the department picker, one row per record of the list it was given.
class TDepartmentListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn
    {
        colIndex, // "序号": the row's index + 1
        colNumber, // "部门编号"
        colName, // "部门名称"
        colEnter, // "操作": "进入"
        ColumnCount
    };
    Q_ENUM(TColumn)

    explicit TDepartmentListModel(QObject* parent = nullptr);

    // The rows become the records of List (none for null); the model keeps the list.
    void SetDepartments(const std::shared_ptr<IKjywrInfos>& List);
    // Null outside the rows.
    std::shared_ptr<IKjywrInfo> Department(int Row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<IKjywrInfos> m_list;
    int m_count = 0;
};
