#pragma once

#include <QAbstractTableModel>

#include <memory>

class IKjywrInfo;
class IKjywrInfos;

// The candidates of the company picker: one row per company record that answers the taxpayer id,
// each with a radio button (at most one row checked), its registration and tax office data.
class TCompanyPickModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn
    {
        colRadio, // no caption: the radio button
        colName, // "企业名称"
        colRegisterDate, // "登记日期"
        colTaxOffice, // "主管税务机关"
        colTaxBranch, // "主管科所、分局"
        colRegisterType, // "课征主体登记类型"
        colTaxpayerState, // "纳税人状态"
        colLegalPerson, // "法人代表姓名"
        colAddress, // "生产经营地址"
        colPhone, // "联系电话"
        ColumnCount
    };
    Q_ENUM(TColumn)

    // The host's smallest date-time, as a day count: a date never set.
    static constexpr double MinDateTime = -693593.0;

    explicit TCompanyPickModel(QObject* parent = nullptr);

    // The rows become the records of List (none for null), none checked; the model keeps the list.
    void SetCompanies(const std::shared_ptr<IKjywrInfos>& List);
    // Null outside the rows.
    std::shared_ptr<IKjywrInfo> Company(int Row) const;
    // The first checked row; -1 with none.
    int CheckedRow() const { return m_checked; }

    // A tax office's text as listed: without "国家税务总局" when it begins with it.
    static QString ShortTaxOffice(const QString& Text);
    // A registration date as listed, "yyyy-MM-dd"; empty for 0 and the smallest date-time.
    static QString DateText(double Days);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The radio column's check state: checking a row unchecks the one checked before.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::CheckStateRole) override;

private:
    QString CellText(const std::shared_ptr<IKjywrInfo>& Company, int Column) const;

    std::shared_ptr<IKjywrInfos> m_list;
    int m_count = 0;
    int m_checked = -1;
};
