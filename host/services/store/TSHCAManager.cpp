#include "host/services/store/TSHCAManager.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/config/HostIni.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/files/HostPasswords.h"
#include "host/services/files/THostKey.h"
#include "host/services/store/HostSql.h"
#include "host/services/store/TDBAccess.h"

#include "shell/intf/f_DebugIntf.h"
#include "shell/intf/f_KjywrIntf.h"

#include <sodium.h>

namespace {

const QString createTable = QStringLiteral("CREATE TABLE IF NOT EXISTS SHCAZS ("
                                           " ID INTEGER PRIMARY KEY CHECK (ID = 1),"
                                           " PINHASH TEXT NOT NULL DEFAULT '',"
                                           " BCMM TEXT NOT NULL DEFAULT '',"
                                           " WRONGPINS INTEGER NOT NULL DEFAULT 0,"
                                           " WRONGPINCERT TEXT NOT NULL DEFAULT ''"
                                           ")");

// Columns a database of an older host lacks, added on first use.
const struct
{
    const char* name;
    const char* definition;
} addedColumns[] = {
    {"WRONGPINS", "ALTER TABLE SHCAZS ADD COLUMN WRONGPINS INTEGER NOT NULL DEFAULT 0"},
    {"WRONGPINCERT", "ALTER TABLE SHCAZS ADD COLUMN WRONGPINCERT TEXT NOT NULL DEFAULT ''"},
};

const QString keySection = QStringLiteral("Key");

const QString lockedMessage = QStringLiteral("密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。");

} // namespace

TSHCAManager::TSHCAManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , debugger_(std::move(debugger))
    , error_(std::make_shared<TErrorInfo>())
{
}

TSHCAManager::~TSHCAManager() = default;

void TSHCAManager::record(const QString& call)
{
    calls_ << call;
}

qint32 TSHCAManager::fail(qint32 code, const QString& message)
{
    error_->SetError(code, message);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TSHCAManager] ") + message, QString(), code);
    return -1;
}

QString TSHCAManager::ConfigFileName(const QString& configDir)
{
    return configDir + QStringLiteral("SHCA.ini");
}

QString TSHCAManager::configFileLocked() const
{
    const auto access = access_.lock();
    return access ? ConfigFileName(access->AppEnvironment()->GetConfigDir()) : QString();
}

// Once: afterwards the fields are the state, and every setter writes it back.
void TSHCAManager::readKeyConfigLocked() const
{
    if (keyConfigRead_)
        return;
    const QString file = configFileLocked();
    if (file.isEmpty())
        return;
    keyConfigRead_ = true;
    driverInstalled_ = hostini::readTyped(file, keySection, QStringLiteral("Driver"), true).toBool();
    certificatePresent_ = hostini::readTyped(file, keySection, QStringLiteral("Certificate"), false).toBool();
    certNsrsbh_ = hostini::readText(file, keySection, QStringLiteral("Nsrsbh"), QString()).trimmed();
    certAccount_ = hostini::readText(file, keySection, QStringLiteral("Account"), QString()).trimmed();
}

// Read on first use: nothing opens the database before somebody asks.
bool TSHCAManager::ensureLoaded()
{
    if (loaded_)
        return true;
    auto access = access_.lock();
    if (!access) {
        lastError_ = QStringLiteral("主机服务已关闭。");
        return false;
    }
    auto& conn = *access->DBAccess()->connection();
    THostSqlResult result;
    if (!RunHostSql(conn, createTable, {}, result)
        || !RunHostSql(conn, QStringLiteral("SELECT name FROM pragma_table_info('SHCAZS')"), {}, result)) {
        lastError_ = QStringLiteral("读取CA证书设置失败：") + result.error;
        return false;
    }
    QStringList columns;
    for (const QSqlRecord& row : result.rows)
        columns << row.value(0).toString().toUpper();
    for (const auto& column : addedColumns) {
        if (!columns.contains(QLatin1String(column.name))
            && !RunHostSql(conn, QString::fromLatin1(column.definition), {}, result)) {
            lastError_ = QStringLiteral("读取CA证书设置失败：") + result.error;
            return false;
        }
    }
    if (!RunHostSql(conn, QStringLiteral("SELECT PINHASH, BCMM, WRONGPINS, WRONGPINCERT FROM SHCAZS WHERE ID = 1"), {},
                    result)) {
        lastError_ = QStringLiteral("读取CA证书设置失败：") + result.error;
        return false;
    }
    if (!result.rows.empty()) {
        const QSqlRecord& row = result.rows.front();
        pinHash_ = row.value(0).toString();
        savedSealed_ = row.value(1).toString();
        wrongPins_ = row.value(2).toInt();
        wrongPinCert_ = row.value(3).toString();
    }
    loaded_ = true;
    return true;
}

bool TSHCAManager::storeLocked(const QString& column, const QString& value)
{
    auto access = access_.lock();
    if (!access || !ensureLoaded())
        return false;
    THostSqlResult result;
    // column is one of ours, never an outside text.
    const QString sql = QStringLiteral("INSERT INTO SHCAZS (ID, %1) VALUES (1, ?) ON CONFLICT (ID) DO UPDATE SET %1 = "
                                       "excluded.%1")
                            .arg(column);
    if (!RunHostSql(*access->DBAccess()->connection(), sql, {value}, result)) {
        lastError_ = QStringLiteral("保存CA证书设置失败：") + result.error;
        return false;
    }
    return true;
}

// Written at every change: a host that is stopped or killed between tries gives no new tries.
void TSHCAManager::storeWrongPinsLocked(int count)
{
    wrongPins_ = count;
    const QString sql =
        QStringLiteral("INSERT INTO SHCAZS (ID, WRONGPINS, WRONGPINCERT) VALUES (1, ?, ?) ON CONFLICT (ID) "
                       "DO UPDATE SET WRONGPINS = excluded.WRONGPINS, WRONGPINCERT = excluded.WRONGPINCERT");
    auto access = access_.lock();
    THostSqlResult result;
    if (access && RunHostSql(*access->DBAccess()->connection(), sql, {count, wrongPinCert_}, result))
        return;
    // The try still counts for this run of the host.
    lastError_ =
        QStringLiteral("保存CA密码错误次数失败：") + (access ? result.error : QStringLiteral("主机服务已关闭。"));
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TSHCAManager] ") + lastError_, QString(), -1);
}

qint32 TSHCAManager::verifyPinLocked(const QString& pin)
{
    readKeyConfigLocked();
    if (forcedCode_ != 0)
        return fail(forcedCode_, forcedMessage_.isEmpty() ? QStringLiteral("CA证书验证失败。") : forcedMessage_);
    if (!driverInstalled_)
        return fail(NoDriver, QStringLiteral("未检测到CA证书驱动程序，请先安装驱动。"));
    if (!certificatePresent_)
        return fail(NoCertificate, QStringLiteral("未检测到CA证书，请插入CA证书后重试。"));
    // Loaded first: the count of wrong tries is the stored one.
    if (!ensureLoaded())
        return fail(-1, lastError_);
    if (wrongPins_ >= MaxWrongPins)
        return fail(Locked, lockedMessage);
    if (pinHash_.isEmpty())
        return fail(NoPinSet, QStringLiteral("CA证书未设置私钥密码。"));
    if (sodium_init() < 0)
        return fail(-1, QStringLiteral("加密组件初始化失败。"));
    if (!hostpasswords::matches(pinHash_, pin)) {
        pinVerified_ = false;
        storeWrongPinsLocked(wrongPins_ + 1);
        if (wrongPins_ >= MaxWrongPins)
            return fail(Locked, lockedMessage);
        return fail(WrongPin, QStringLiteral("CA密码错误，还可以尝试%1次。").arg(MaxWrongPins - wrongPins_));
    }
    if (wrongPins_ != 0)
        storeWrongPinsLocked(0);
    pinVerified_ = true;
    error_->SetError(0, QString());
    return 0;
}

qint32 TSHCAManager::VerifyPin(const QString& Pin)
{
    // The remember choice is read before the lock: it asks the user configuration and the company.
    const bool remember = IsRememberPassword();
    std::shared_ptr<THostKey> key;
    if (auto access = access_.lock())
        key = access->HostKey();
    std::lock_guard guard(lock_);
    record(QStringLiteral("VerifyPin"));
    const qint32 answer = verifyPinLocked(Pin);
    if (answer == 0) {
        // Only a right PIN is worth remembering; unticking forgets it.
        const QString sealed = remember && key ? key->Seal(Pin) : QString();
        if (sealed != savedSealed_ && storeLocked(QStringLiteral("BCMM"), sealed))
            savedSealed_ = sealed;
    }
    return answer;
}

void TSHCAManager::Reset()
{
    std::lock_guard guard(lock_);
    record(QStringLiteral("Reset"));
    pinVerified_ = false;
    identityChecked_ = false;
    error_->SetError(0, QString());
}

QString TSHCAManager::GetCertAccount()
{
    std::lock_guard guard(lock_);
    readKeyConfigLocked();
    return certificatePresent_ ? certAccount_ : QString();
}

QString TSHCAManager::GetSavedPassword()
{
    std::shared_ptr<THostKey> key;
    if (auto access = access_.lock())
        key = access->HostKey();
    QString sealed;
    {
        std::lock_guard guard(lock_);
        if (!ensureLoaded())
            return QString();
        sealed = savedSealed_;
    }
    QString plain;
    if (sealed.isEmpty() || !key || !key->Open(sealed, plain))
        return QString();
    return plain;
}

qint32 TSHCAManager::GetLastErrorCode()
{
    return error_->code();
}

std::shared_ptr<IErrorInfo> TSHCAManager::GetLastError()
{
    return error_;
}

bool TSHCAManager::IsRememberPassword()
{
    std::shared_ptr<IKjywrInfo> checked;
    {
        std::lock_guard guard(lock_);
        checked = companyUnderCheck_;
    }
    if (checked)
        return IsRememberPasswordOf(checked);
    auto access = access_.lock();
    return access && IsRememberPasswordOf(access->GetCurrentCompany());
}

void TSHCAManager::SetCompanyUnderCheck(const std::shared_ptr<IKjywrInfo>& Company)
{
    std::lock_guard guard(lock_);
    companyUnderCheck_ = Company;
}

bool TSHCAManager::IsRememberPasswordOf(const std::shared_ptr<IKjywrInfo>& Company)
{
    auto access = access_.lock();
    if (!access || !Company || Company->GetId() == 0)
        return false;
    return access->UserConfig()->ReadString(QStringLiteral("SysConfig"),
                                            QStringLiteral("SHCARember") + QString::number(Company->GetId()),
                                            QStringLiteral("0"))
        == QStringLiteral("1");
}

void TSHCAManager::SetIdentityChecked(bool Value)
{
    std::lock_guard guard(lock_);
    record(QStringLiteral("SetIdentityChecked %1").arg(Value ? 1 : 0));
    identityChecked_ = Value;
}

void TSHCAManager::SetCertAccount(const QString& S)
{
    std::lock_guard guard(lock_);
    record(QStringLiteral("SetCertAccount ") + S);
    readKeyConfigLocked();
    certAccount_ = S.trimmed();
}

void TSHCAManager::SetPrivateKeyInputView(const std::shared_ptr<IInterface>& View)
{
    std::lock_guard guard(lock_);
    record(QStringLiteral("SetPrivateKeyInputView %1").arg(View ? 1 : 0));
    privateKeyInputView_ = View;
}

qint32 TSHCAManager::VerifyCompany(const std::shared_ptr<IKjywrInfo>& Info, const QString& Key,
                                   const std::shared_ptr<IMessageService>& MsgService)
{
    // The module shows the failure itself from GetLastError; the host has nothing to ask.
    Q_UNUSED(MsgService);
    const QString nsrsbh = Info ? Info->GetNsrsbh().trimmed() : QString();
    {
        std::lock_guard guard(lock_);
        record(QStringLiteral("VerifyCompany ") + nsrsbh);
        if (!Info)
            return fail(-1, QStringLiteral("未指定要验证的企业。"));
        readKeyConfigLocked();
        if (forcedCode_ == 0 && driverInstalled_ && certificatePresent_ && !certNsrsbh_.isEmpty()
            && certNsrsbh_.compare(nsrsbh, Qt::CaseInsensitive) != 0)
            return fail(WrongCompany,
                        QStringLiteral("当前CA证书不属于纳税人识别号为%1的企业，请插入该企业的CA证书。").arg(nsrsbh));
    }
    const qint32 answer = VerifyPin(Key);
    if (answer == 0) {
        std::lock_guard guard(lock_);
        if (certAccount_.isEmpty())
            certAccount_ = Info->GetAccount().trimmed();
    }
    return answer;
}

void TSHCAManager::SetDriverInstalled(bool installed)
{
    std::lock_guard guard(lock_);
    readKeyConfigLocked();
    driverInstalled_ = installed;
    if (const QString file = configFileLocked(); !file.isEmpty())
        hostini::write(file, keySection, QStringLiteral("Driver"), installed ? 1 : 0);
}

void TSHCAManager::SetLink(const QString& key, const QString& url)
{
    std::lock_guard guard(lock_);
    if (const QString file = configFileLocked(); !file.isEmpty())
        hostini::write(file, QStringLiteral("Links"), key, url);
}

void TSHCAManager::SetCertificate(bool present, const QString& nsrsbh, const QString& account)
{
    std::lock_guard guard(lock_);
    readKeyConfigLocked();
    certificatePresent_ = present;
    certNsrsbh_ = nsrsbh.trimmed();
    certAccount_ = account.trimmed();
    pinVerified_ = false;
    if (const QString file = configFileLocked(); !file.isEmpty()) {
        hostini::write(file, keySection, QStringLiteral("Certificate"), present ? 1 : 0);
        hostini::write(file, keySection, QStringLiteral("Nsrsbh"), certNsrsbh_);
        hostini::write(file, keySection, QStringLiteral("Account"), certAccount_);
    }
    // Another key in the slot has its own try counter; the same key put in again keeps its count,
    // as a real key counts on the key itself.
    if (present && ensureLoaded() && wrongPinCert_ != certNsrsbh_) {
        wrongPinCert_ = certNsrsbh_;
        storeWrongPinsLocked(0);
    }
}

bool TSHCAManager::CertificatePresent() const
{
    std::lock_guard guard(lock_);
    readKeyConfigLocked();
    return certificatePresent_;
}

bool TSHCAManager::SetPin(const QString& pin)
{
    std::lock_guard guard(lock_);
    QString hashText;
    if (!pin.isEmpty()) {
        if (sodium_init() < 0) {
            lastError_ = QStringLiteral("加密组件初始化失败。");
            return false;
        }
        if (!hostpasswords::hash(pin, hashText)) {
            lastError_ = QStringLiteral("内存不足，私钥密码未保存。");
            return false;
        }
    }
    if (!storeLocked(QStringLiteral("PINHASH"), hashText))
        return false;
    pinHash_ = hashText;
    storeWrongPinsLocked(0);
    pinVerified_ = false;
    // A remembered PIN was the old one.
    if (!savedSealed_.isEmpty() && storeLocked(QStringLiteral("BCMM"), QString()))
        savedSealed_.clear();
    return true;
}

void TSHCAManager::SetErrorCode(qint32 code, const QString& message)
{
    std::lock_guard guard(lock_);
    forcedCode_ = code;
    forcedMessage_ = message;
}

bool TSHCAManager::SetSavedPassword(const QString& plain)
{
    std::shared_ptr<THostKey> key;
    if (auto access = access_.lock())
        key = access->HostKey();
    const QString sealed = plain.isEmpty() || !key ? QString() : key->Seal(plain);
    std::lock_guard guard(lock_);
    if (!plain.isEmpty() && sealed.isEmpty()) {
        lastError_ = QStringLiteral("安装密钥不可用，密码未保存。");
        return false;
    }
    if (!storeLocked(QStringLiteral("BCMM"), sealed))
        return false;
    savedSealed_ = sealed;
    return true;
}

bool TSHCAManager::PinVerified() const
{
    std::lock_guard guard(lock_);
    return pinVerified_;
}

bool TSHCAManager::IdentityChecked() const
{
    std::lock_guard guard(lock_);
    return identityChecked_;
}

int TSHCAManager::WrongPinCount() const
{
    std::lock_guard guard(lock_);
    return wrongPins_;
}

std::shared_ptr<IInterface> TSHCAManager::PrivateKeyInputView() const
{
    std::lock_guard guard(lock_);
    return privateKeyInputView_;
}

QString TSHCAManager::lastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}

QStringList TSHCAManager::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

void TSHCAManager::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
}
