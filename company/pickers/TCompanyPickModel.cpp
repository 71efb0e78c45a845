#include "company/pickers/TCompanyPickModel.h"

#include "shell/EdgeGuard.h"
#include "shell/intf/f_KjywrIntf.h"

#include <QDate>

namespace {
const QString& stateTaxAdministration()
{
    static const QString prefix = QStringLiteral("国家税务总局");
    return prefix;
}
} // namespace

TCompanyPickModel::TCompanyPickModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TCompanyPickModel::SetCompanies(const std::shared_ptr<IKjywrInfos>& List)
{
    beginResetModel();
    m_list = List;
    m_count = List ? std::max(List->Count(), 0) : 0;
    m_checked = -1;
    endResetModel();
}

std::shared_ptr<IKjywrInfo> TCompanyPickModel::Company(int Row) const
{
    if (!m_list || Row < 0 || Row >= m_count)
        return nullptr;
    return m_list->GetItem(Row);
}

QString TCompanyPickModel::ShortTaxOffice(const QString& Text)
{
    return Text.startsWith(stateTaxAdministration()) ? Text.mid(stateTaxAdministration().size()) : Text;
}

QString TCompanyPickModel::DateText(double Days)
{
    if (Days == 0 || Days == MinDateTime)
        return QString();
    return QDate(1899, 12, 30).addDays(qint64(Days)).toString(QStringLiteral("yyyy-MM-dd"));
}

int TCompanyPickModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int TCompanyPickModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TCompanyPickModel::CellText(const std::shared_ptr<IKjywrInfo>& Company, int Column) const
{
    if (!Company)
        return QString();
    switch (Column) {
    case colName:
        return Company->GetName();
    case colRegisterDate:
        return DateText(Company->GetRegisterDate());
    case colTaxOffice:
        return ShortTaxOffice(Company->GetTaxOffice());
    case colTaxBranch:
        return ShortTaxOffice(Company->GetTaxBranch());
    case colRegisterType:
        return Company->GetRegisterType();
    case colTaxpayerState:
        return Company->GetTaxpayerState();
    case colLegalPerson:
        return Company->GetLegalPerson();
    case colAddress:
        return Company->GetAddress();
    case colPhone:
        return Company->GetPhone();
    default:
        return QString();
    }
}

QVariant TCompanyPickModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return GuardEdge("TfrmSelectQYXX.vstQYXXGetText", QString(),
                         [&] { return CellText(Company(index.row()), index.column()); });
    case Qt::CheckStateRole:
        if (index.column() == colRadio)
            return index.row() == m_checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return QVariant();
    }
}

QVariant TCompanyPickModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colName:
        return QStringLiteral("企业名称");
    case colRegisterDate:
        return QStringLiteral("登记日期");
    case colTaxOffice:
        return QStringLiteral("主管税务机关");
    case colTaxBranch:
        return QStringLiteral("主管科所、分局");
    case colRegisterType:
        return QStringLiteral("课征主体登记类型");
    case colTaxpayerState:
        return QStringLiteral("纳税人状态");
    case colLegalPerson:
        return QStringLiteral("法人代表姓名");
    case colAddress:
        return QStringLiteral("生产经营地址");
    case colPhone:
        return QStringLiteral("联系电话");
    default:
        return QString();
    }
}

Qt::ItemFlags TCompanyPickModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == colRadio)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool TCompanyPickModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != colRadio || index.row() >= m_count)
        return false;
    const bool check = value.value<Qt::CheckState>() == Qt::Checked;
    const int before = m_checked;
    if (check)
        m_checked = index.row();
    else if (m_checked == index.row())
        m_checked = -1;
    else
        return true;
    if (before >= 0 && before != m_checked)
        emit dataChanged(this->index(before, colRadio), this->index(before, colRadio), {Qt::CheckStateRole});
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}
