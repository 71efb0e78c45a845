#include "company/reset/ResetPasswordChecks.h"

#include "platform/Gbk.h"

#include <algorithm>

namespace resetpwd {

namespace {
// Row names by row, so a failure can name its control without building strings at run time.
const char* const kNameEdits[] = {"edtXM1", "edtXM2", "edtXM3"};
const char* const kTypeLists[] = {"cboZZLX1", "cboZZLX2", "cboZZLX3"};
const char* const kNumberEdits[] = {"edtZZHM1", "edtZZHM2", "edtZZHM3"};

int rowIndex(int row)
{
    return std::clamp(row, 1, 3) - 1;
}
} // namespace

int RowsInUse(int personCount)
{
    return std::clamp(personCount, 0, 3);
}

void ClearMatches(std::vector<RNsrInfo>& persons)
{
    for (RNsrInfo& p : persons)
        p.matched = false;
}

std::optional<TResetFailure> MatchPerson(std::vector<RNsrInfo>& persons, const TIdentityInput& input, int row)
{
    const int i = rowIndex(row);
    if (input.name.isEmpty() || input.typeCode == 0 || input.number.isEmpty()) {
        const char* field = input.name.isEmpty() ? kNameEdits[i]
            : input.typeCode == 0                ? kTypeLists[i]
                                                 : kNumberEdits[i];
        return TResetFailure{{field, QStringLiteral("姓名、证照类型、证照号码不能为空！")}};
    }
    for (RNsrInfo& p : persons) {
        if (!p.matched && p.ZZLX == input.typeCode && p.XM == input.name && p.ZZHM == input.number) {
            p.matched = true;
            return std::nullopt;
        }
    }
    // kept: the line break is LF then CR, as the message box has always shown it.
    return TResetFailure{{kNameEdits[i],
                          QStringLiteral("姓名：") + input.name + QStringLiteral(" 证照类型：") + input.typeName
                              + QStringLiteral(" 证照号码：") + input.number + QStringLiteral("\n\r")
                              + QStringLiteral("在系统中不存在，请重新输入！")},
                         true};
}

QString EmptyPasswordMessage(const QString& labelCaption)
{
    QString text = labelCaption + QStringLiteral("。");
    text.remove(QStringLiteral("："));
    return text;
}

std::optional<TResetFailure> CheckNewPassword(const QString& password, const QString& confirmation,
                                              const QString& labelCaption)
{
    const QString pwd = gbk::trim(password);
    const QString confirm = gbk::trim(confirmation);
    if (pwd.isEmpty() && confirm.isEmpty())
        return TResetFailure{{"edtXMM", EmptyPasswordMessage(labelCaption)}};
    if (pwd != confirm)
        return TResetFailure{{"edtXMM", QStringLiteral("两次输入的密码不一致。")}};
    return std::nullopt;
}

int TypeCodeOf(const QString& code)
{
    bool ok = false;
    const int value = gbk::trim(code).toInt(&ok);
    return ok ? value : 0;
}

QString LockedMessage()
{
    return QStringLiteral("抱歉，身份验证已失败5次，找回密码将锁定，请5分钟后重试");
}

QString StillLockedMessage(int remainingSeconds)
{
    return QStringLiteral("身份验证失败次数过多，找回密码已锁定，请") + QString::number(remainingSeconds / 60)
        + QStringLiteral("分") + QString::number(remainingSeconds % 60) + QStringLiteral("秒后重试");
}

} // namespace resetpwd
