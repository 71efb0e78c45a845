#include "company/lists/TCompanyGridProxy.h"

#include "company/lists/TCompanyGridModel.h"

#include "platform/Gbk.h"

#include <cstring>

namespace {

// Byte order of two keys, the shorter first when one begins the other.
int compareBytes(const QByteArray& a, const QByteArray& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    if (const int c = common ? std::memcmp(a.constData(), b.constData(), size_t(common)) : 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

TCompanyGridProxy::TCompanyGridProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // The rows are sorted when the grid says so, never behind its back (a remark edit keeps them).
    setDynamicSortFilter(false);
}

void TCompanyGridProxy::SetCompanyModel(TCompanyGridModel* Model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = Model;
    m_numbersValid = false;
    if (m_model)
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_numbersValid = false; });
    setSourceModel(Model);
}

void TCompanyGridProxy::SetNumbering(TNumbering Numbering)
{
    if (m_numbering == Numbering)
        return;
    m_numbering = Numbering;
    if (rowCount() > 0)
        emit dataChanged(index(0, TCompanyGridModel::colIndex), index(rowCount() - 1, TCompanyGridModel::colIndex));
}

bool TCompanyGridProxy::Matches(const QString& Field, const QString& Search)
{
    return Search.isEmpty() || Field.contains(Search, Qt::CaseSensitive);
}

void TCompanyGridProxy::SetSearch(const QString& Nsrsbh, const QString& Name, bool Refilter)
{
    m_nsrsbh = gbk::trim(Nsrsbh);
    m_name = gbk::trim(Name);
    m_numbersValid = false;
    if (!Refilter)
        return;
    // One layout change for the whole list: a filter change reported row by row would cost the
    // grid one update per gap between the companies found.
    invalidate();
}

bool TCompanyGridProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (sourceParent.isValid() || !m_model)
        return false;
    return Matches(m_model->Nsrsbh(sourceRow), m_nsrsbh) && Matches(m_model->Name(sourceRow), m_name);
}

const std::vector<int>& TCompanyGridProxy::Numbers() const
{
    if (!m_numbersValid) {
        const int rows = m_model ? m_model->rowCount() : 0;
        m_numbers.assign(size_t(rows), 0);
        int shown = 0;
        for (int row = 0; row < rows; ++row) {
            if (filterAcceptsRow(row, QModelIndex()))
                m_numbers[size_t(row)] = ++shown;
        }
        m_numbersValid = true;
    }
    return m_numbers;
}

QString TCompanyGridProxy::NumberText(int SourceRow) const
{
    const auto& numbers = Numbers();
    if (SourceRow < 0 || size_t(SourceRow) >= numbers.size() || numbers[size_t(SourceRow)] == 0)
        return QString();
    return QString::number(numbers[size_t(SourceRow)]);
}

int TCompanyGridProxy::SourceRow(int Row) const
{
    if (Row < 0 || Row >= rowCount())
        return -1;
    return mapToSource(index(Row, 0)).row();
}

QVariant TCompanyGridProxy::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == TCompanyGridModel::colIndex
        && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        if (m_numbering == NumberByPosition)
            return QString::number(index.row());
        return NumberText(mapToSource(index).row());
    }
    return QSortFilterProxyModel::data(index, role);
}

bool TCompanyGridProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!m_model)
        return false;
    const int column = left.column();
    switch (column) {
    case TCompanyGridModel::colIndex: {
        if (m_numbering != NumberPerSearch)
            return false;
        const auto& numbers = Numbers();
        const int a = numbers[size_t(left.row())];
        const int b = numbers[size_t(right.row())];
        // kept: a company without a number compares equal to any other.
        return a != 0 && b != 0 && a < b;
    }
    case TCompanyGridModel::colNsrsbh:
    case TCompanyGridModel::colName:
    case TCompanyGridModel::colDeclareState:
        return compareBytes(m_model->SortKey(left.row(), column), m_model->SortKey(right.row(), column)) < 0;
    default:
        return false;
    }
}
