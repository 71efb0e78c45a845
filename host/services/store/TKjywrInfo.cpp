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

enum class SaveType { Insert, Update, Unknown };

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
    return {d.nsrsbh,       d.name,          d.authorityNsrsbh, d.swdjzh,       d.djxh,       d.account,
            d.legalPerson,  d.address,       d.phone,           d.taxOffice,    d.taxBranch,  d.registerType,
            d.registerDate, d.taxpayerState, d.caId,            d.registerMode, d.branchStatus, d.branchNo,
            d.branchName,   d.branchEnabled ? 1 : 0, d.remark,  d.valid ? 1 : 0};
}

const QStringList valueColumns{
    QStringLiteral("KJYWRBM"), QStringLiteral("KJYWRMC"), QStringLiteral("NSRSBH"),  QStringLiteral("SWDJZH"),
    QStringLiteral("DJXH"),    QStringLiteral("DZBSZHH"), QStringLiteral("FDDBR"),   QStringLiteral("DZ"),
    QStringLiteral("LXDH"),    QStringLiteral("ZGSWJG"),  QStringLiteral("ZGSWKFJ"), QStringLiteral("DJZCLX"),
    QStringLiteral("DJRQ"),    QStringLiteral("NSRZT"),   QStringLiteral("CAID"),    QStringLiteral("ZCMS"),
    QStringLiteral("FZJGZT"),  QStringLiteral("FZJGBH"),  QStringLiteral("FZJGMC"),  QStringLiteral("SFQYFZJG"),
    QStringLiteral("BZ"),      QStringLiteral("YXBZ")};

QString text(const QSqlRecord& r, const char* name)
{
    const QVariant v = r.value(QLatin1String(name));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

const QString TKjywrInfo::COLUMNS = QStringLiteral("KJYWRID, ") + valueColumns.join(QStringLiteral(", "));

TKjywrInfo::TKjywrInfo(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , debugger_(std::move(debugger))
    , error_(std::make_shared<TErrorInfo>())
{
}

TKjywrInfo::~TKjywrInfo() = default;

double TKjywrInfo::DayCount(const QDate& date)
{
    return date.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(date)) : 0.0;
}

TKjywrData TKjywrInfo::FromRecord(const QSqlRecord& r)
{
    TKjywrData d;
    d.id = r.value(QStringLiteral("KJYWRID")).toInt();
    d.nsrsbh = text(r, "KJYWRBM");
    d.name = text(r, "KJYWRMC");
    d.authorityNsrsbh = text(r, "NSRSBH");
    d.swdjzh = text(r, "SWDJZH");
    d.djxh = text(r, "DJXH");
    d.account = text(r, "DZBSZHH");
    d.legalPerson = text(r, "FDDBR");
    d.address = text(r, "DZ");
    d.phone = text(r, "LXDH");
    d.taxOffice = text(r, "ZGSWJG");
    d.taxBranch = text(r, "ZGSWKFJ");
    d.registerType = text(r, "DJZCLX");
    d.registerDate = r.value(QStringLiteral("DJRQ")).toDouble();
    d.taxpayerState = text(r, "NSRZT");
    d.caId = text(r, "CAID");
    d.registerMode = r.value(QStringLiteral("ZCMS")).toInt();
    d.branchStatus = r.value(QStringLiteral("FZJGZT")).toInt();
    d.branchNo = text(r, "FZJGBH");
    d.branchName = text(r, "FZJGMC");
    d.branchEnabled = r.value(QStringLiteral("SFQYFZJG")).toInt() != 0;
    d.remark = text(r, "BZ");
    d.valid = r.value(QStringLiteral("YXBZ")).toInt() != 0;
    return d;
}

qint32 TKjywrInfo::fail(const QString& where, const QString& message)
{
    error_->SetError(-1, message);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TKjywrInfo.%1] ").arg(where) + message, QString(), -1);
    return -1;
}

void TKjywrInfo::succeed()
{
    error_->SetError(0, QString());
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
}

std::shared_ptr<IErrorInfo> TKjywrInfo::GetLastError()
{
    return error_;
}

qint32 TKjywrInfo::GetId()
{
    std::lock_guard guard(lock_);
    return data_.id;
}

QString TKjywrInfo::GetLegalPerson()
{
    std::lock_guard guard(lock_);
    return data_.legalPerson;
}

QString TKjywrInfo::GetAddress()
{
    std::lock_guard guard(lock_);
    return data_.address;
}

QString TKjywrInfo::GetAccount()
{
    std::lock_guard guard(lock_);
    return data_.account;
}

QString TKjywrInfo::GetNsrsbh()
{
    std::lock_guard guard(lock_);
    return data_.nsrsbh;
}

QString TKjywrInfo::GetTaxOffice()
{
    std::lock_guard guard(lock_);
    return data_.taxOffice;
}

QString TKjywrInfo::GetPhone()
{
    std::lock_guard guard(lock_);
    return data_.phone;
}

QString TKjywrInfo::GetName()
{
    std::lock_guard guard(lock_);
    return data_.name;
}

QString TKjywrInfo::GetRemark()
{
    std::lock_guard guard(lock_);
    return data_.remark;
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
    std::lock_guard guard(lock_);
    data_.account = S;
}

void TKjywrInfo::SetNsrsbh(const QString& S)
{
    std::lock_guard guard(lock_);
    data_.nsrsbh = S;
}

void TKjywrInfo::SetCAId(const QString& S)
{
    std::lock_guard guard(lock_);
    data_.caId = S;
}

void TKjywrInfo::SetRemark(const QString& S)
{
    std::lock_guard guard(lock_);
    data_.remark = S;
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
        data_.id = result.lastInsertId.toInt();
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
    std::lock_guard guard(lock_);
    return data_.registerMode;
}

qint32 TKjywrInfo::GetBranchStatus()
{
    std::lock_guard guard(lock_);
    return data_.branchStatus;
}

QString TKjywrInfo::GetBranchNo()
{
    std::lock_guard guard(lock_);
    return data_.branchNo;
}

QString TKjywrInfo::GetBranchName()
{
    std::lock_guard guard(lock_);
    return data_.branchName;
}

bool TKjywrInfo::IsBranchEnabled()
{
    std::lock_guard guard(lock_);
    return data_.branchEnabled;
}

QString TKjywrInfo::GetTaxBranch()
{
    std::lock_guard guard(lock_);
    return data_.taxBranch;
}

QString TKjywrInfo::GetRegisterType()
{
    std::lock_guard guard(lock_);
    return data_.registerType;
}

double TKjywrInfo::GetRegisterDate()
{
    std::lock_guard guard(lock_);
    return data_.registerDate;
}

QString TKjywrInfo::GetTaxpayerState()
{
    std::lock_guard guard(lock_);
    return data_.taxpayerState;
}

// --- host side ------------------------------------------------------------------------------

TKjywrData TKjywrInfo::Data() const
{
    std::lock_guard guard(lock_);
    return data_;
}

void TKjywrInfo::SetData(const TKjywrData& data)
{
    std::lock_guard guard(lock_);
    data_ = data;
}

template <class T>
void TKjywrInfo::set(T TKjywrData::*field, const T& value)
{
    std::lock_guard guard(lock_);
    data_.*field = value;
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
    std::lock_guard guard(lock_);
    return data_.caId;
}
