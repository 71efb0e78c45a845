#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class IDeclareInfo;
class IDeclareInfos;
class IKjywrInfo;
class IKjywrInfos;

// The companies of the company view and the multi-company manager, one row per company record of
// the list it was given, in that list's order. The texts are those the grid shows; only the remark
// can be edited, and an edited remark is saved to its record at once.
class TCompanyGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn
    {
        colBlank,
        colIndex, // "序号": numbered by the sort-and-filter step
        colNsrsbh, // "纳税人识别号"
        colName, // "纳税人名称"
        colBranch, // "部门"
        colBranchDeclare, // "分部门申报"
        colDeclareState, // "个税当月申报状态"
        colRemark, // "备注"
        colEnter, // "操作": the enter image
        ColumnCount
    };
    Q_ENUM(TColumn)

    // The save that follows every remark edit, changed or not.
    static constexpr const char16_t* RemarkSaveParams = u"SAVETYPE=UPDATE;";

    explicit TCompanyGridModel(QObject* parent = nullptr);
    ~TCompanyGridModel() override;

    // The rows become the companies of Companies (none for null); the model holds the records.
    void SetCompanies(const std::shared_ptr<IKjywrInfos>& Companies);
    // This period's declarations (null: none), for the state column and the totals.
    void SetDeclarations(const std::shared_ptr<IDeclareInfos>& Declarations);

    // Null outside the rows.
    std::shared_ptr<IKjywrInfo> Company(int Row) const;
    // The texts the search compares, read once per load.
    const QString& Nsrsbh(int Row) const;
    const QString& Name(int Row) const;
    // The company's declaration of this period; null without one.
    std::shared_ptr<IDeclareInfo> Declaration(int Row) const;
    // Whether any company of the rows declares per department, as read at the load.
    bool AnyBranchEnabled() const { return m_anyBranchEnabled; }
    // The code-page-936 bytes of the column's text with A to Z folded, what the sort compares; for
    // the taxpayer id, the name and the declaration state, empty for any other column.
    const QByteArray& SortKey(int Row, int Column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The remark column only: a changed text becomes the record's remark, then the record is saved
    // ("SAVETYPE=UPDATE;") whether it changed or not. A failed save puts the old remark back and
    // says why through RemarkSaveFailed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void RemarkSaveFailed(int Row, const QString& Message);

private:
    struct TRow
    {
        std::shared_ptr<IKjywrInfo> company;
        QString nsrsbh;
        QString name;
        mutable qint32 declaration = -2; // its index in the declarations; -1 none, -2 not looked up
    };

    QString CellText(const TRow& Row, int Column) const;
    qint32 DeclarationIndex(const TRow& Row) const;
    void ForgetSortKeys();

    std::vector<TRow> m_rows;
    std::shared_ptr<IDeclareInfos> m_declarations;
    bool m_anyBranchEnabled = false;
    // By column (taxpayer id, name, declaration state), then by row; made at the first sort.
    mutable std::array<std::vector<QByteArray>, 3> m_sortKeys;
};
