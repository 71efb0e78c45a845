#include "company/lists/TCompanyGridModel.h"

#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"
#include "shell/intf/f_DeclareInfoIntf.h"
#include "shell/intf/f_KjywrIntf.h"

namespace {

// The GBK bytes with the single-byte letters a to z folded; the second byte of a double-byte
// character is kept, as it is part of another character.
QByteArray foldedGbk(const QString& text)
{
    QByteArray bytes = gbk::fromUnicode(text);
    char* b = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<uchar>(b[i]);
        if (gbk::isLeadByte(c)) {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            b[i] = static_cast<char>(c - 'a' + 'A');
    }
    return bytes;
}

int keySlot(int column)
{
    switch (column) {
    case TCompanyGridModel::colNsrsbh:
        return 0;
    case TCompanyGridModel::colName:
        return 1;
    case TCompanyGridModel::colDeclareState:
        return 2;
    default:
        return -1;
    }
}

} // namespace

TCompanyGridModel::TCompanyGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

TCompanyGridModel::~TCompanyGridModel() = default;

void TCompanyGridModel::SetCompanies(const std::shared_ptr<IKjywrInfos>& Companies)
{
    beginResetModel();
    m_rows.clear();
    m_anyBranchEnabled = false;
    ForgetSortKeys();
    const qint32 count = Companies ? Companies->Count() : 0;
    m_rows.reserve(size_t(std::max(count, 0)));
    for (qint32 i = 0; i < count; ++i) {
        TRow row;
        row.company = Companies->GetItem(i);
        if (!row.company)
            continue;
        row.nsrsbh = row.company->GetNsrsbh();
        row.name = row.company->GetName();
        if (row.company->IsBranchEnabled())
            m_anyBranchEnabled = true;
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

void TCompanyGridModel::SetDeclarations(const std::shared_ptr<IDeclareInfos>& Declarations)
{
    m_declarations = Declarations;
    for (const TRow& row : m_rows)
        row.declaration = -2;
    m_sortKeys[2].clear();
    if (!m_rows.empty())
        emit dataChanged(index(0, colDeclareState), index(rowCount() - 1, colDeclareState));
}

std::shared_ptr<IKjywrInfo> TCompanyGridModel::Company(int Row) const
{
    if (Row < 0 || size_t(Row) >= m_rows.size())
        return nullptr;
    return m_rows[size_t(Row)].company;
}

const QString& TCompanyGridModel::Nsrsbh(int Row) const
{
    return m_rows[size_t(Row)].nsrsbh;
}

const QString& TCompanyGridModel::Name(int Row) const
{
    return m_rows[size_t(Row)].name;
}

qint32 TCompanyGridModel::DeclarationIndex(const TRow& Row) const
{
    if (Row.declaration == -2)
        Row.declaration = m_declarations ? m_declarations->IndexOfCompany(Row.company->GetId()) : -1;
    return Row.declaration;
}

std::shared_ptr<IDeclareInfo> TCompanyGridModel::Declaration(int Row) const
{
    if (Row < 0 || size_t(Row) >= m_rows.size() || !m_declarations)
        return nullptr;
    const qint32 at = DeclarationIndex(m_rows[size_t(Row)]);
    return at < 0 ? nullptr : m_declarations->GetItem(at);
}

void TCompanyGridModel::ForgetSortKeys()
{
    for (auto& keys : m_sortKeys)
        keys.clear();
}

const QByteArray& TCompanyGridModel::SortKey(int Row, int Column) const
{
    static const QByteArray none;
    const int slot = keySlot(Column);
    if (slot < 0 || Row < 0 || size_t(Row) >= m_rows.size())
        return none;
    auto& keys = m_sortKeys[size_t(slot)];
    if (keys.size() != m_rows.size()) {
        keys.assign(m_rows.size(), QByteArray());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const TRow& row = m_rows[i];
            QString text;
            if (slot == 0) {
                text = row.nsrsbh;
            } else if (slot == 1) {
                text = row.name;
            } else {
                const auto declaration = Declaration(int(i));
                text = declaration ? declaration->GetStateSortText() : QString();
            }
            keys[i] = foldedGbk(text);
        }
    }
    return keys[size_t(Row)];
}

int TCompanyGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TCompanyGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TCompanyGridModel::CellText(const TRow& Row, int Column) const
{
    IKjywrInfo& company = *Row.company;
    switch (Column) {
    case colNsrsbh:
        return Row.nsrsbh;
    case colName:
        return Row.name;
    case colBranch:
        if (company.GetBranchStatus() == 1 && company.IsBranchEnabled())
            return QLatin1Char('[') + company.GetBranchNo() + QLatin1Char(']') + company.GetBranchName();
        return QString();
    case colBranchDeclare:
        if (company.GetBranchStatus() != 1)
            return QStringLiteral("未备案");
        return company.IsBranchEnabled() ? QStringLiteral("已启用") : QStringLiteral("未启用");
    case colDeclareState: {
        const qint32 at = DeclarationIndex(Row);
        const auto declaration = at < 0 ? nullptr : m_declarations->GetItem(at);
        return declaration ? declaration->GetStateText() : QStringLiteral("未申报");
    }
    case colRemark:
        return company.GetRemark();
    default:
        return QString();
    }
}

QVariant TCompanyGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return QVariant();
    const TRow& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // kept: the tag both company lists have always logged a cell failure under.
        return GuardEdge("TFrmSHCompanyMgr.VSTMainGetText", QString(), [&] { return CellText(row, index.column()); });
    case Qt::TextAlignmentRole:
        if (index.column() == colIndex || index.column() == colEnter)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

QVariant TCompanyGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colIndex:
        return QStringLiteral("序号");
    case colNsrsbh:
        return QStringLiteral("纳税人识别号");
    case colName:
        return QStringLiteral("纳税人名称");
    case colBranch:
        return QStringLiteral("部门");
    case colBranchDeclare:
        return QStringLiteral("分部门申报");
    case colDeclareState:
        return QStringLiteral("个税当月申报状态");
    case colRemark:
        return QStringLiteral("备注");
    case colEnter:
        return QStringLiteral("操作");
    default:
        return QString();
    }
}

Qt::ItemFlags TCompanyGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == colRemark)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TCompanyGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != colRemark || size_t(index.row()) >= m_rows.size())
        return false;
    const int rowNumber = index.row();
    const std::shared_ptr<IKjywrInfo> company = m_rows[size_t(rowNumber)].company;
    GuardEdge("TPropertyEditLink.EndEdit", [&] {
        const QString before = company->GetRemark();
        const QString text = value.toString();
        const bool changed = text != before;
        if (changed) {
            company->SetRemark(text);
            emit dataChanged(index, index);
        }
        if (company->Save(QString::fromUtf16(RemarkSaveParams)) != -1)
            return;
        const auto error = company->GetLastError();
        const QString message = error ? error->GetMessage() : QString();
        LogError(QStringLiteral("[function TPropertyEditLink.EndEdit: Boolean;]") + message);
        if (changed) {
            company->SetRemark(before);
            emit dataChanged(index, index);
        }
        emit RemarkSaveFailed(rowNumber, message);
    });
    return true;
}
