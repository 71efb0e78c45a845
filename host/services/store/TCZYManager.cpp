#include "host/services/store/TCZYManager.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/files/HostPasswords.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/store/HostSql.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TPlatformManager.h"

#include "shell/intf/f_DebugIntf.h"

#include <sodium.h>

namespace {

constexpr qsizetype maxName = 20;
constexpr qsizetype maxPhone = 30;
constexpr qsizetype maxAddress = 200;
constexpr qsizetype minPassword = 8;
constexpr qsizetype maxPassword = 20;

bool isPhoneText(const QString& s)
{
    for (const QChar c : s) {
        if (!(c >= u'0' && c <= u'9') && c != u'-')
            return false;
    }
    return true;
}

} // namespace

TCZYManager::TCZYManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , debugger_(std::move(debugger))
    , error_(std::make_shared<TErrorInfo>())
{
}

TCZYManager::~TCZYManager() = default;

QStringList TCZYManager::Positions()
{
    return {QStringLiteral("办税员"), QStringLiteral("财务负责人"), QStringLiteral("法定代表人"),
            QStringLiteral("财务人员"), QStringLiteral("其他")};
}

qint32 TCZYManager::fail(const QString& where, const QString& message)
{
    error_->SetError(-1, message);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TCZYManager.%1] ").arg(where) + message, QString(), -1);
    return -1;
}

qint32 TCZYManager::succeed()
{
    error_->SetError(0, QString());
    return 0;
}

// The row is read on first use, not when the session starts: nothing opens the database before
// the module asks.
bool TCZYManager::ensureLoaded()
{
    if (loaded_)
        return true;
    auto access = access_.lock();
    if (!access)
        return false;
    THostSqlResult result;
    if (!RunHostSql(*access->DBAccess()->connection(),
                    QStringLiteral("SELECT XM, SJ, GDDH, GW, LXDZ, QYDLMM, DLMM, JZMM, BCMM FROM CZYXX WHERE CZYID = 1"),
                    {}, result))
        return false;
    if (!result.rows.empty()) {
        const QSqlRecord& r = result.rows.front();
        stored_ = {r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                   r.value(4).toString()};
        loginEnabled_ = r.value(5).toInt() != 0;
        passwordHash_ = r.value(6).toString();
        remember_ = r.value(7).toInt() != 0;
        savedPassword_ = r.value(8).toString();
    }
    pending_ = stored_;
    loaded_ = true;
    return true;
}

QString TCZYManager::GetOfficerName()
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    return stored_.name;
}

QString TCZYManager::GetSavedPassword()
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    return savedPassword_;
}

bool TCZYManager::IsLoginPasswordEnabled()
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    // A switch without a password would lock everybody out.
    return loginEnabled_ && !passwordHash_.isEmpty();
}

void TCZYManager::setPending(QString TCZYData::*field, const QString& value)
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    pending_.*field = value.trimmed();
}

void TCZYManager::SetName(const QString& S)
{
    setPending(&TCZYData::name, S);
}

void TCZYManager::SetMobile(const QString& S)
{
    setPending(&TCZYData::mobile, S);
}

void TCZYManager::SetPhone(const QString& S)
{
    setPending(&TCZYData::phone, S);
}

void TCZYManager::SetPosition(const QString& S)
{
    setPending(&TCZYData::position, S);
}

void TCZYManager::SetAddress(const QString& S)
{
    setPending(&TCZYData::address, S);
}

void TCZYManager::SetLoginPasswordEnabled(bool Value)
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    loginEnabled_ = Value;
}

bool TCZYManager::GetRememberPassword()
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    return remember_;
}

void TCZYManager::SetRememberPassword(bool Value)
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    remember_ = Value;
}

void TCZYManager::SetEditState(qint32 State)
{
    std::lock_guard guard(lock_);
    editState_ = State == 1 ? 1 : 0;
}

std::shared_ptr<IErrorInfo> TCZYManager::GetLastError()
{
    return error_;
}

QString TCZYManager::GetPositionList()
{
    return Positions().join(u'\n');
}

qint32 TCZYManager::CheckPasswordRules(const QString& S)
{
    if (S.isEmpty()) {
        error_->SetError(-1, QStringLiteral("请输入密码。"));
        return -1;
    }
    if (S.size() < minPassword || S.size() > maxPassword) {
        error_->SetError(-1, QStringLiteral("密码长度须为8-20位。"));
        return -1;
    }
    bool letter = false;
    bool digit = false;
    bool symbol = false;
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) {
            letter = true;
        } else if (u >= u'0' && u <= u'9') {
            digit = true;
        } else if (u > u' ' && u < 0x7F) {
            symbol = true;
        } else {
            // Blanks, Chinese and control characters differ between input methods and keyboards.
            error_->SetError(-1, QStringLiteral("密码只能由字母、数字和符号组成。"));
            return -1;
        }
    }
    if (int(letter) + int(digit) + int(symbol) < 2) {
        error_->SetError(-1, QStringLiteral("密码须由字母、数字和符号中的至少两种组成。"));
        return -1;
    }
    return succeed();
}

qint32 TCZYManager::SetPassword(const QString& S)
{
    if (CheckPasswordRules(S) != 0)
        return -1;
    const QString where = QStringLiteral("SetPassword");
    std::lock_guard guard(lock_);
    auto access = access_.lock();
    if (!access || !ensureLoaded())
        return fail(where, QStringLiteral("读取操作员信息失败，密码未保存。"));
    if (sodium_init() < 0)
        return fail(where, QStringLiteral("加密组件初始化失败，密码未保存。"));
    QString hashText;
    if (!hostpasswords::hash(S, hashText))
        return fail(where, QStringLiteral("内存不足，密码未保存。"));
    THostSqlResult result;
    if (!RunHostSql(*access->DBAccess()->connection(),
                    QStringLiteral("INSERT INTO CZYXX (CZYID, DLMM, BCMM) VALUES (1, ?, '') ON CONFLICT (CZYID) DO "
                                   "UPDATE SET DLMM = excluded.DLMM, BCMM = excluded.BCMM"),
                    {hashText}, result))
        return fail(where, QStringLiteral("密码保存失败：") + result.error);
    passwordHash_ = hashText;
    savedPassword_.clear();
    verifiedSealed_.clear();
    return succeed();
}

qint32 TCZYManager::VerifyPassword(const QString& S)
{
    const QString where = QStringLiteral("VerifyPassword");
    std::lock_guard guard(lock_);
    auto access = access_.lock();
    if (!access || !ensureLoaded())
        return fail(where, QStringLiteral("读取操作员信息失败。"));
    if (passwordHash_.isEmpty())
        return fail(where, QStringLiteral("尚未设置登录密码。"));
    if (sodium_init() < 0)
        return fail(where, QStringLiteral("加密组件初始化失败。"));
    if (!hostpasswords::matches(passwordHash_, S)) {
        error_->SetError(-1, QStringLiteral("登录密码错误。"));
        return -1;
    }
    verifiedSealed_ = remember_ ? access->PlatformManager()->EncodeSavedPassword(S) : QString();
    return succeed();
}

bool TCZYManager::validatePending(QString& field, QString& message)
{
    const TCZYData& p = pending_;
    struct TRule
    {
        const char* field;
        bool failed;
        QString message;
    };
    const TRule rules[] = {
        {"XM", p.name.isEmpty(), QStringLiteral("请输入办税人员姓名。")},
        {"XM", p.name.size() > maxName, QStringLiteral("办税人员姓名不能超过20个字符。")},
        {"SJ", p.mobile.isEmpty(), QStringLiteral("请输入办税人员手机号码。")},
        {"SJ", !TCommonFunctions().IsValidMobile(p.mobile),
         QStringLiteral("请填写办税人员正确的11位手机号码（只能填写数字）。")},
        {"GDDH", p.phone.size() > maxPhone || !isPhoneText(p.phone),
         QStringLiteral("固定电话只能填写数字和“-”，且不能超过30位。")},
        {"GW", p.position.isEmpty(), QStringLiteral("请选择办税人员岗位。")},
        {"GW", !Positions().contains(p.position), QStringLiteral("岗位“%1”不是可选的岗位。").arg(p.position)},
        {"LXDZ", p.address.size() > maxAddress, QStringLiteral("联系地址不能超过200个字符。")},
    };
    for (const TRule& rule : rules) {
        if (rule.failed) {
            field = QString::fromLatin1(rule.field);
            message = rule.message;
            return false;
        }
    }
    field.clear();
    message.clear();
    return true;
}

qint32 TCZYManager::Validate(QString& FieldName)
{
    std::lock_guard guard(lock_);
    if (!ensureLoaded()) {
        FieldName.clear();
        return fail(QStringLiteral("Validate"), QStringLiteral("读取操作员信息失败。"));
    }
    QString message;
    if (!validatePending(FieldName, message)) {
        error_->SetError(-1, message);
        return -1;
    }
    return succeed();
}

qint32 TCZYManager::Save()
{
    const QString where = QStringLiteral("Save");
    std::lock_guard guard(lock_);
    auto access = access_.lock();
    if (!access || !ensureLoaded())
        return fail(where, QStringLiteral("读取操作员信息失败，未保存。"));
    if (editState_ == 1) {
        QString field;
        QString message;
        if (!validatePending(field, message)) {
            error_->SetError(-1, message);
            return -1;
        }
    }
    if (loginEnabled_ && passwordHash_.isEmpty()) {
        error_->SetError(-1, QStringLiteral("启用登录密码前请先设置登录密码。"));
        return -1;
    }
    const QString saved = !remember_ ? QString() : verifiedSealed_.isEmpty() ? savedPassword_ : verifiedSealed_;
    QString sql;
    QVariantList values;
    if (editState_ == 1) {
        sql = QStringLiteral(
            "INSERT INTO CZYXX (CZYID, XM, SJ, GDDH, GW, LXDZ, QYDLMM, JZMM, BCMM) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (CZYID) DO UPDATE SET XM = excluded.XM, SJ = excluded.SJ, GDDH = excluded.GDDH, "
            "GW = excluded.GW, LXDZ = excluded.LXDZ, QYDLMM = excluded.QYDLMM, JZMM = excluded.JZMM, "
            "BCMM = excluded.BCMM");
        values = {pending_.name, pending_.mobile, pending_.phone, pending_.position, pending_.address};
    } else {
        sql = QStringLiteral("INSERT INTO CZYXX (CZYID, QYDLMM, JZMM, BCMM) VALUES (1, ?, ?, ?) ON CONFLICT (CZYID) "
                             "DO UPDATE SET QYDLMM = excluded.QYDLMM, JZMM = excluded.JZMM, BCMM = excluded.BCMM");
    }
    values << (loginEnabled_ ? 1 : 0) << (remember_ ? 1 : 0) << saved;
    THostSqlResult result;
    if (!RunHostSql(*access->DBAccess()->connection(), sql, values, result))
        return fail(where, QStringLiteral("保存操作员信息失败：") + result.error);
    if (editState_ == 1)
        stored_ = pending_;
    editState_ = 0;
    savedPassword_ = saved;
    verifiedSealed_.clear();
    return succeed();
}

TCZYData TCZYManager::Stored()
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    return stored_;
}

TCZYData TCZYManager::Pending()
{
    std::lock_guard guard(lock_);
    ensureLoaded();
    return pending_;
}

qint32 TCZYManager::EditState() const
{
    std::lock_guard guard(lock_);
    return editState_;
}
