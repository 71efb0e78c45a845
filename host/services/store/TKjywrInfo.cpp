#include "host/services/store/TKjywrInfo.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/store/HostSql.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TPlatformManager.h"

#include "shell/intf/f_DebugIntf.h"

namespace {

enum class SaveType
{
    Insert,
    Update,
    Unknown
};

SaveType saveTypeOf(const QString& params, bool stored)
{
    const QString type = TCommonFunctions().GetParamValue(params, QStringLiteral("SAVETYPE")).trimmed().toUpper();
    if (type.isEmpty())
        return stored ? SaveType::Update : SaveType::Insert;
    if (type == QLatin1String("UPDATE"))
        return SaveType::Update;
    if (type == QLatin1String("INSERT"))
        return SaveType::Insert;
    return SaveType::Unknown;
}

// The column values after the id, in the order of TKjywrInfo::COLUMNS.
QVariantList valuesOf(const TKjywrData& d)
{
    return {d.nsrsbh,       d.name,         d.authorityNsrsbh, d.swdjzh,        d.djxh,
            d.account,      d.legalPerson,  d.address,         d.phone,         d.taxOffice,
            d.taxBranch,    d.registerType, d.registerDate,    d.taxpayerState, d.caId,
            d.registerMode, d.branchStatus, d.branchNo,        d.branchName,    d.branchEnabled ? 1 : 0,
            d.remark,       d.valid ? 1 : 0};
}

const QStringList valueColumns{
    QStringLiteral("KJYWRBM"), QStringLiteral("KJYWRMC"), QStringLiteral("NSRSBH"),  QStringLiteral("SWDJZH"),
    QStringLiteral("DJXH"),    QStringLiteral("DZBSZHH"), QStringLiteral("FDDBR"),   QStringLiteral("DZ"),
    QStringLiteral("LXDH"),    QStringLiteral("ZGSWJG"),  QStringLiteral("ZGSWKFJ"), QStringLiteral("DJZCLX"),
    QStringLiteral("DJRQ"),    QStringLiteral("NSRZT"),   QStringLiteral("CAID"),    QStringLiteral("ZCMS"),
    QStringLiteral("FZJGZT"),  QStringLiteral("FZJGBH"),  QStringLiteral("FZJGMC"),  QStringLiteral("SFQYFZJG"),
    QStringLiteral("BZ"),      QStringLiteral("YXBZ")};

QString columnText(const QSqlRecord& r, int column)
{
    const QVariant v = r.value(column);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

const QString TKjywrInfo::COLUMNS = QStringLiteral("KJYWRID, ") + valueColumns.join(QStringLiteral(", "));

namespace {

// The texts of TKjywrRawTexts, in its order, with their columns in COLUMNS.
struct TRawText
{
    QString TKjywrData::*field;
    int column;
};
constexpr TRawText rawTexts[TKjywrRawTexts::Count] = {
    {&TKjywrData::nsrsbh, 1},         {&TKjywrData::name, 2},       {&TKjywrData::authorityNsrsbh, 3},
    {&TKjywrData::swdjzh, 4},         {&TKjywrData::djxh, 5},       {&TKjywrData::account, 6},
    {&TKjywrData::legalPerson, 7},    {&TKjywrData::address, 8},    {&TKjywrData::phone, 9},
    {&TKjywrData::taxOffice, 10},     {&TKjywrData::taxBranch, 11}, {&TKjywrData::registerType, 12},
    {&TKjywrData::taxpayerState, 14}, {&TKjywrData::caId, 15},      {&TKjywrData::branchNo, 18},
    {&TKjywrData::branchName, 19},    {&TKjywrData::remark, 21},
};
enum TRawIndex
{
    rNsrsbh,
    rName,
    rAuthorityNsrsbh,
    rSwdjzh,
    rDjxh,
    rAccount,
    rLegalPerson,
    rAddress,
    rPhone,
    rTaxOffice,
    rTaxBranch,
    rRegisterType,
    rTaxpayerState,
    rCaId,
    rBranchNo,
    rBranchName,
    rRemark,
};

} // namespace

const std::array<int, TKjywrRawTexts::Count>& TKjywrInfo::RawTextColumns()
{
    static const std::array<int, TKjywrRawTexts::Count> columns = [] {
        std::array<int, TKjywrRawTexts::Count> c{};
        for (int i = 0; i < TKjywrRawTexts::Count; ++i)
            c[size_t(i)] = rawTexts[i].column;
        return c;
    }();
    return columns;
}

QString TKjywrRow::text(int index) const
{
    const qint32 from = index == 0 ? 0 : texts.ends[size_t(index - 1)];
    return QString::fromUtf8(texts.bytes.constData() + from, texts.ends[size_t(index)] - from);
}

TKjywrData TKjywrRow::data() const
{
    TKjywrData d;
    d.id = id;
    d.registerDate = registerDate;
    d.registerMode = registerMode;
    d.branchStatus = branchStatus;
    d.branchEnabled = branchEnabled;
    d.valid = valid;
    for (int i = 0; i < TKjywrRawTexts::Count; ++i)
        d.*rawTexts[i].field = text(i);
    return d;
}

TKjywrInfo::TKjywrInfo(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , debugger_(std::move(debugger))
    , own_(std::make_unique<TKjywrData>())
{
}

TKjywrInfo::TKjywrInfo(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger,
                       std::shared_ptr<const TKjywrRow> row)
    : access_(std::move(access))
    , debugger_(std::move(debugger))
    , row_(std::move(row))
{
    if (!row_)
        own_ = std::make_unique<TKjywrData>();
}

QString TKjywrInfo::text(int index) const
{
    std::lock_guard guard(lock_);
    return own_ ? (*own_).*rawTexts[index].field : row_->text(index);
}

template <class T>
T TKjywrInfo::number(T TKjywrData::*own, T TKjywrRow::*shared) const
{
    std::lock_guard guard(lock_);
    return own_ ? (*own_).*own : (*row_).*shared;
}

TKjywrData& TKjywrInfo::ownLocked()
{
    if (!own_) {
        own_ = std::make_unique<TKjywrData>(row_->data());
        row_.reset();
    }
    return *own_;
}

std::shared_ptr<const TKjywrRow> TKjywrInfo::SharedRow() const
{
    std::lock_guard guard(lock_);
    return row_;
}

TKjywrInfo::~TKjywrInfo() = default;

double TKjywrInfo::DayCount(const QDate& date)
{
    return date.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(date)) : 0.0;
}

TKjywrData TKjywrInfo::FromRecord(const QSqlRecord& r)
{
    // By position: the record holds COLUMNS in their order.
    TKjywrData d;
    d.id = r.value(0).toInt();
    for (const TRawText& t : rawTexts)
        d.*t.field = columnText(r, t.column);
    d.registerDate = r.value(13).toDouble();
    d.registerMode = r.value(16).toInt();
    d.branchStatus = r.value(17).toInt();
    d.branchEnabled = r.value(20).toInt() != 0;
    d.valid = r.value(22).toInt() != 0;
    return d;
}

qint32 TKjywrInfo::fail(const QString& where, const QString& message)
{
    GetLastError()->SetError(-1, message);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TKjywrInfo.%1] ").arg(where) + message, QString(), -1);
    return -1;
}

void TKjywrInfo::succeed()
{
    std::shared_ptr<TErrorInfo> error;
    {
        std::lock_guard guard(lock_);
        error = error_;
    }
    if (error)
        error->SetError(0, QString());
}

// --- the module's operations ----------------------------------------------------------------

void TKjywrInfo::Assign(const std::shared_ptr<IKjywrInfo>& Source)
{
    if (!Source || Source.get() == this)
        return;
    TKjywrData d;
    if (auto own = std::dynamic_pointer_cast<TKjywrInfo>(Source)) {
        d = own->Data();
    } else {
        d.id = Source->GetId();
        d.nsrsbh = Source->GetNsrsbh();
        d.name = Source->GetName();
        d.account = Source->GetAccount();
        d.legalPerson = Source->GetLegalPerson();
        d.address = Source->GetAddress();
        d.phone = Source->GetPhone();
        d.taxOffice = Source->GetTaxOffice();
        d.taxBranch = Source->GetTaxBranch();
        d.registerType = Source->GetRegisterType();
        d.registerDate = Source->GetRegisterDate();
        d.taxpayerState = Source->GetTaxpayerState();
        d.registerMode = Source->GetRegisterMode();
        d.branchStatus = Source->GetBranchStatus();
        d.branchNo = Source->GetBranchNo();
        d.branchName = Source->GetBranchName();
        d.branchEnabled = Source->IsBranchEnabled();
        d.remark = Source->GetRemark();
    }
    SetData(d);
    // The current-company record taking another company over makes that company's key current.
    if (auto access = access_.lock(); access && access->GetCurrentCompany().get() == this)
        access->AppEnvironment()->SetCurrentCompanyKey(d.nsrsbh);
}

std::shared_ptr<IErrorInfo> TKjywrInfo::GetLastError()
{
    std::lock_guard guard(lock_);
    if (!error_)
        error_ = std::make_shared<TErrorInfo>();
    return error_;
}

qint32 TKjywrInfo::GetId()
{
    return number(&TKjywrData::id, &TKjywrRow::id);
}

QString TKjywrInfo::GetLegalPerson()
{
    return text(rLegalPerson);
}

QString TKjywrInfo::GetAddress()
{
    return text(rAddress);
}

QString TKjywrInfo::GetAccount()
{
    return text(rAccount);
}

QString TKjywrInfo::GetNsrsbh()
{
    return text(rNsrsbh);
}

QString TKjywrInfo::GetTaxOffice()
{
    return text(rTaxOffice);
}

QString TKjywrInfo::GetPhone()
{
    return text(rPhone);
}

QString TKjywrInfo::GetName()
{
    return text(rName);
}

QString TKjywrInfo::GetRemark()
{
    return text(rRemark);
}

void TKjywrInfo::LoadById(qint32 Id)
{
    auto access = access_.lock();
    if (!access) {
        fail(QStringLiteral("LoadById"), QStringLiteral("主机服务已关闭，无法读取扣缴义务人信息。"));
        return;
    }
    THostSqlResult result;
    if (!RunHostSql(*access->DBAccess()->connection(),
                    QStringLiteral("SELECT %1 FROM KJYWRXXB WHERE KJYWRID = ?").arg(COLUMNS), {Id}, result)) {
        fail(QStringLiteral("LoadById"), QStringLiteral("读取扣缴义务人信息失败：") + result.error);
        return;
    }
    if (result.rows.empty()) {
        fail(QStringLiteral("LoadById"), QStringLiteral("没有编号为%1的扣缴义务人。").arg(Id));
        return;
    }
    SetData(FromRecord(result.rows.front()));
    succeed();
}

void TKjywrInfo::SetAccount(const QString& S)
{
    set(&TKjywrData::account, S);
}

void TKjywrInfo::SetNsrsbh(const QString& S)
{
    set(&TKjywrData::nsrsbh, S);
}

void TKjywrInfo::SetCAId(const QString& S)
{
    set(&TKjywrData::caId, S);
}

void TKjywrInfo::SetRemark(const QString& S)
{
    set(&TKjywrData::remark, S);
}

qint32 TKjywrInfo::Save(const QString& Params)
{
    const QString where = QStringLiteral("Save");
    const TKjywrData d = Data();
    const SaveType type = saveTypeOf(Params, d.id > 0);
    if (type == SaveType::Unknown)
        return fail(where, QStringLiteral("不支持的保存方式：%1").arg(Params));
    if (d.nsrsbh.trimmed().isEmpty())
        return fail(where, QStringLiteral("纳税人识别号不能为空。"));
    if (type == SaveType::Update && d.id <= 0)
        return fail(where, QStringLiteral("扣缴义务人信息尚未保存，无法更新。"));
    auto access = access_.lock();
    if (!access)
        return fail(where, QStringLiteral("主机服务已关闭，无法保存扣缴义务人信息。"));

    auto conn = access->DBAccess()->connection();
    THostSqlResult result;
    QVariantList values = valuesOf(d);
    if (type == SaveType::Insert) {
        QStringList marks;
        for (qsizetype i = 0; i < valueColumns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO KJYWRXXB (%1) VALUES (%2)")
                                .arg(valueColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (!RunHostSql(*conn, sql, values, result))
            return fail(where, QStringLiteral("保存扣缴义务人信息失败：") + result.error);
        std::lock_guard guard(lock_);
        ownLocked().id = result.lastInsertId.toInt();
    } else {
        QStringList sets;
        for (const QString& c : valueColumns)
            sets << c + QStringLiteral(" = ?");
        const QString sql =
            QStringLiteral("UPDATE KJYWRXXB SET %1 WHERE KJYWRID = ?").arg(sets.join(QStringLiteral(", ")));
        values << d.id;
        if (!RunHostSql(*conn, sql, values, result))
            return fail(where, QStringLiteral("保存扣缴义务人信息失败：") + result.error);
        if (result.rowsAffected == 0)
            return fail(where, QStringLiteral("没有编号为%1的扣缴义务人，无法更新。").arg(d.id));
    }
    succeed();
    return 0;
}

void TKjywrInfo::InitContext()
{
    auto access = access_.lock();
    if (!access)
        return;
    const auto self = std::dynamic_pointer_cast<IKjywrInfo>(shared_from_this());
    if (access->GetCurrentCompany() != self)
        access->SetCurrentCompany(self);
    const TKjywrData d = Data();
    access->AppEnvironment()->SetCurrentCompanyKey(d.nsrsbh);
    access->PlatformManager()->SetCurrentCompanyId(d.id, 0);
}

qint32 TKjywrInfo::GetRegisterMode()
{
    return number(&TKjywrData::registerMode, &TKjywrRow::registerMode);
}

qint32 TKjywrInfo::GetBranchStatus()
{
    return number(&TKjywrData::branchStatus, &TKjywrRow::branchStatus);
}

QString TKjywrInfo::GetBranchNo()
{
    return text(rBranchNo);
}

QString TKjywrInfo::GetBranchName()
{
    return text(rBranchName);
}

bool TKjywrInfo::IsBranchEnabled()
{
    return number(&TKjywrData::branchEnabled, &TKjywrRow::branchEnabled);
}

QString TKjywrInfo::GetTaxBranch()
{
    return text(rTaxBranch);
}

QString TKjywrInfo::GetRegisterType()
{
    return text(rRegisterType);
}

double TKjywrInfo::GetRegisterDate()
{
    return number(&TKjywrData::registerDate, &TKjywrRow::registerDate);
}

QString TKjywrInfo::GetTaxpayerState()
{
    return text(rTaxpayerState);
}

// --- host side ------------------------------------------------------------------------------

TKjywrData TKjywrInfo::Data() const
{
    std::lock_guard guard(lock_);
    return own_ ? *own_ : row_->data();
}

void TKjywrInfo::SetData(const TKjywrData& data)
{
    std::lock_guard guard(lock_);
    own_ = std::make_unique<TKjywrData>(data);
    row_.reset();
}

template <class T>
void TKjywrInfo::set(T TKjywrData::*field, const T& value)
{
    std::lock_guard guard(lock_);
    ownLocked().*field = value;
}

void TKjywrInfo::SetName(const QString& S)
{
    set(&TKjywrData::name, S);
}

void TKjywrInfo::SetLegalPerson(const QString& S)
{
    set(&TKjywrData::legalPerson, S);
}

void TKjywrInfo::SetAddress(const QString& S)
{
    set(&TKjywrData::address, S);
}

void TKjywrInfo::SetPhone(const QString& S)
{
    set(&TKjywrData::phone, S);
}

void TKjywrInfo::SetTaxOffice(const QString& S)
{
    set(&TKjywrData::taxOffice, S);
}

void TKjywrInfo::SetTaxBranch(const QString& S)
{
    set(&TKjywrData::taxBranch, S);
}

void TKjywrInfo::SetRegisterType(const QString& S)
{
    set(&TKjywrData::registerType, S);
}

void TKjywrInfo::SetRegisterDate(double value)
{
    set(&TKjywrData::registerDate, value);
}

void TKjywrInfo::SetTaxpayerState(const QString& S)
{
    set(&TKjywrData::taxpayerState, S);
}

void TKjywrInfo::SetRegisterMode(qint32 value)
{
    set(&TKjywrData::registerMode, value);
}

void TKjywrInfo::SetBranchStatus(qint32 value)
{
    set(&TKjywrData::branchStatus, value);
}

void TKjywrInfo::SetBranchNo(const QString& S)
{
    set(&TKjywrData::branchNo, S);
}

void TKjywrInfo::SetBranchName(const QString& S)
{
    set(&TKjywrData::branchName, S);
}

void TKjywrInfo::SetBranchEnabled(bool value)
{
    set(&TKjywrData::branchEnabled, value);
}

void TKjywrInfo::SetSwdjzh(const QString& S)
{
    set(&TKjywrData::swdjzh, S);
}

void TKjywrInfo::SetDjxh(const QString& S)
{
    set(&TKjywrData::djxh, S);
}

void TKjywrInfo::SetAuthorityNsrsbh(const QString& S)
{
    set(&TKjywrData::authorityNsrsbh, S);
}

void TKjywrInfo::SetValid(bool value)
{
    set(&TKjywrData::valid, value);
}

QString TKjywrInfo::GetCAId()
{
    return text(rCaId);
}
