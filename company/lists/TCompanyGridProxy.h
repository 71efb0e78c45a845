#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <vector>

class TCompanyGridModel;

// The sort-and-filter step between the company rows and the grid: the rows whose taxpayer id and
// name contain the search texts, in the model's order until the grid sorts them, and the numbers
// of the "序号" column.
class TCompanyGridProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum TNumbering
    {
        // The row's position in the grid, from 0: sorting renumbers the rows.
        NumberByPosition,
        // The row's position among the rows found by the search, from 1: the number stays with
        // its company when the rows are sorted, and the column sorts by it.
        NumberPerSearch,
    };
    Q_ENUM(TNumbering)

    explicit TCompanyGridProxy(QObject* parent = nullptr);

    void SetCompanyModel(TCompanyGridModel* Model);
    TCompanyGridModel* CompanyModel() const { return m_model; }

    TNumbering Numbering() const { return m_numbering; }
    void SetNumbering(TNumbering Numbering);

    // Search texts as typed; each is trimmed of blanks and control characters. An empty text lets
    // every company through; any other must occur in the field exactly (letter case counts).
    // Without Refilter the texts wait for the next load of the rows.
    void SetSearch(const QString& Nsrsbh, const QString& Name, bool Refilter = true);
    QString SearchNsrsbh() const { return m_nsrsbh; }
    QString SearchName() const { return m_name; }

    // Whether Field passes the search text Search.
    static bool Matches(const QString& Field, const QString& Search);

    // The source row of a grid row; -1 outside.
    int SourceRow(int Row) const;
    // The "序号" text of a source row; empty for one the search left out.
    QString NumberText(int SourceRow) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The per-search numbers, by source row; made when first needed after each search or load.
    const std::vector<int>& Numbers() const;

    TCompanyGridModel* m_model = nullptr;
    TNumbering m_numbering = NumberByPosition;
    QString m_nsrsbh;
    QString m_name;
    mutable std::vector<int> m_numbers;
    mutable bool m_numbersValid = false;
};
