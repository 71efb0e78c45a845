#include "company/pickers/TDepartmentListModel.h"

#include "shell/EdgeGuard.h"
#include "shell/intf/f_KjywrIntf.h"
#include "ui/draw/VclColor.h"

#include <QFont>

namespace {
constexpr vcl::TColor EnterColor = 14456670;
}

TDepartmentListModel::TDepartmentListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TDepartmentListModel::SetDepartments(const std::shared_ptr<IKjywrInfos>& List)
{
    beginResetModel();
    m_list = List;
    m_count = List ? std::max(List->Count(), 0) : 0;
    endResetModel();
}

std::shared_ptr<IKjywrInfo> TDepartmentListModel::Department(int Row) const
{
    if (!m_list || Row < 0 || Row >= m_count)
        return nullptr;
    return m_list->GetItem(Row);
}

int TDepartmentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int TDepartmentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TDepartmentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return GuardEdge("Tfrm_SelectBM.VSTMainGetText", QString(), [&] {
            const auto record = Department(index.row());
            switch (index.column()) {
            case colIndex:
                return QString::number(index.row() + 1);
            case colNumber:
                return record ? record->GetBranchNo() : QString();
            case colName:
                return record ? record->GetBranchName() : QString();
            case colEnter:
                return QStringLiteral("进入");
            default:
                return QString();
            }
        });
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::ForegroundRole:
        if (index.column() == colEnter)
            return vcl::toQColor(EnterColor);
        return QVariant();
    case Qt::FontRole:
        if (index.column() == colEnter) {
            QFont font;
            font.setUnderline(true);
            return font;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TDepartmentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colIndex:
        return QStringLiteral("序号");
    case colNumber:
        return QStringLiteral("部门编号");
    case colName:
        return QStringLiteral("部门名称");
    case colEnter:
        return QStringLiteral("操作");
    default:
        return QVariant();
    }
}
