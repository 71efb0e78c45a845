#include "company/wizard/WizardSteps.h"

#include "ui/dialogs/FormTypes.h"

QList<TWizardPage> WizardPages(const TWizardConfig& config)
{
    if (config.specialMode)
        return {{TRegisteFrame::TframeTaxInfo, QString()}};
    TRegisteFrame baseInfo = TRegisteFrame::TFrameBaseInfo_STD;
    // kept: the whole code counts, so "3101" is a standard installation.
    if (config.sbmmMode)
        baseInfo = TRegisteFrame::TframeBaseInfo_SBMM;
    else if (config.regionCode == QLatin1String("31") || config.regionCode == QLatin1String("3100"))
        baseInfo = TRegisteFrame::TframeBaseInfo_SH;
    else if (config.regionCode == QLatin1String("33") || config.regionCode == QLatin1String("3300"))
        baseInfo = TRegisteFrame::TframeBaseInfo_ZJ;
    QList<TWizardPage> pages{
        {baseInfo, QStringLiteral("录入单位信息")},
        {TRegisteFrame::TframeTaxInfo, QStringLiteral("获取办税信息")},
        {TRegisteFrame::TframeTaxorCollect, QStringLiteral("备案办税人员信息")},
        {TRegisteFrame::TframePWDSet, QStringLiteral("设置登录密码")},
    };
    if (config.backupStepEnabled)
        pages.append({TRegisteFrame::TframeDBBackup, QStringLiteral("设置数据自动备份")});
    return pages;
}

TStepMove NextStepMove(int stepIndex, int stepCount)
{
    TStepMove move;
    if (stepCount <= 0)
        return move;
    move.saveIndex = stepIndex < 0 ? 0 : (stepIndex >= stepCount ? stepCount - 1 : stepIndex);
    move.finishes = move.saveIndex == stepCount - 1;
    if (!move.finishes)
        move.nextIndex = move.saveIndex + 1;
    return move;
}

QString WelcomeText(const QString& regionCode, bool hasEditionFunctionCode, const QString& layoutText)
{
    const QString province = regionCode.left(2);
    if (province == QLatin1String("50") && hasEditionFunctionCode)
        return QStringLiteral("欢迎进入Quorlin，初次使用请按本向导操作");
    if (province == QLatin1String("65"))
        return QStringLiteral("欢迎进入Orvane系统扣缴客户端");
    return layoutText;
}

int RegisteResult(int modalResult)
{
    if (modalResult == vcl::mrOk)
        return 0;
    if (modalResult == vcl::mrCancel)
        return 3;
    return -1;
}
