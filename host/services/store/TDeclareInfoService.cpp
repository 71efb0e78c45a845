#include "host/services/store/TDeclareInfoService.h"

#include "host/services/TErrorInfo.h"

#include <QDate>

namespace {

struct Register
{
    std::mutex lock;
    QList<TDeclareRecord> records;
    QString period;
    QString failure;
};

Register& reg()
{
    static Register r;
    return r;
}

bool isPeriod(const QString& s)
{
    if (s.size() != 6)
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int month = s.mid(4).toInt();
    return month >= 1 && month <= 12;
}

} // namespace

// --- record -------------------------------------------------------------------------------

TDeclareInfo::TDeclareInfo(const TDeclareRecord& record)
    : record_(record)
{
}

QString TDeclareInfo::stateText(qint32 state)
{
    switch (state) {
    case StateNone: return QStringLiteral("未申报");
    case StateFilling: return QStringLiteral("填写中");
    case StateReady: return QStringLiteral("待申报");
    case StateSendFailed: return QStringLiteral("报送失败");
    case StateSent: return QStringLiteral("已申报，等待反馈");
    case StateAccepted: return QStringLiteral("申报成功，未缴款");
    case StatePaid: return QStringLiteral("申报成功，已缴款");
    case StateNoTaxDue: return QStringLiteral("申报成功，无需缴款");
    case StateCorrected: return QStringLiteral("更正申报成功");
    case StateRejected: return QStringLiteral("申报失败");
    case StateVoided: return QStringLiteral("已作废");
    default: return QStringLiteral("未知状态");
    }
}

QString TDeclareInfo::GetStateSortText()
{
    // Two digits first, so the texts sort in the order of the states.
    return QStringLiteral("%1").arg(record_.State, 2, 10, QLatin1Char('0')) + stateText(record_.State);
}

qint32 TDeclareInfo::GetDeclareState()
{
    return record_.State;
}

QString TDeclareInfo::GetStateText()
{
    return stateText(record_.State);
}

// --- list ---------------------------------------------------------------------------------

std::shared_ptr<IDeclareInfo> TDeclareInfos::GetItem(qint32 Index)
{
    if (Index < 0 || Index >= items_.size())
        return nullptr;
    return items_[Index];
}

void TDeclareInfos::Clear()
{
    items_.clear();
    firstOfCompany_.clear();
}

qint32 TDeclareInfos::IndexOfCompany(qint32 CompanyId)
{
    return firstOfCompany_.value(CompanyId, -1);
}

void TDeclareInfos::add(std::shared_ptr<TDeclareInfo> info)
{
    if (!info)
        return;
    if (!firstOfCompany_.contains(info->companyId()))
        firstOfCompany_.insert(info->companyId(), static_cast<qint32>(items_.size()));
    items_.append(std::move(info));
}

// --- service ------------------------------------------------------------------------------

TDeclareInfoService::TDeclareInfoService()
    : lastError_(std::make_shared<TErrorInfo>())
{
}

std::shared_ptr<IErrorInfo> TDeclareInfoService::GetLastError()
{
    return lastError_;
}

QString TDeclareInfoService::GetCurrentPeriod()
{
    {
        std::lock_guard guard(reg().lock);
        if (!reg().period.isEmpty())
            return reg().period;
    }
    return QDate::currentDate().toString(QStringLiteral("yyyyMM"));
}

std::shared_ptr<IDeclareInfos> TDeclareInfoService::NewDeclareInfos()
{
    return std::make_shared<TDeclareInfos>();
}

qint32 TDeclareInfoService::fail(qint32 code, const QString& message)
{
    lastError_->SetError(code, message);
    return code;
}

qint32 TDeclareInfoService::LoadDeclareInfos(std::shared_ptr<IDeclareInfos>& List, const QString& Period,
                                             qint32 CompanyId)
{
    lastError_->SetError(0, QString());
    if (!List)
        List = std::make_shared<TDeclareInfos>();
    auto list = std::dynamic_pointer_cast<TDeclareInfos>(List);
    if (!list)
        return fail(ResultBadList, QStringLiteral("申报信息列表无效。"));
    if (!isPeriod(Period))
        return fail(ResultBadPeriod, QStringLiteral("所属期[%1]格式不正确。").arg(Period));
    QList<TDeclareRecord> records;
    {
        std::lock_guard guard(reg().lock);
        if (!reg().failure.isEmpty())
            return fail(ResultFailing, reg().failure);
        records = reg().records;
    }
    for (const TDeclareRecord& r : records) {
        if (r.Period == Period && (CompanyId == -1 || r.CompanyId == CompanyId))
            list->add(std::make_shared<TDeclareInfo>(r));
    }
    return 0;
}

void TDeclareInfoService::AddDeclaration(const TDeclareRecord& record)
{
    std::lock_guard guard(reg().lock);
    for (TDeclareRecord& r : reg().records) {
        if (r.CompanyId == record.CompanyId && r.Period == record.Period) {
            r = record;
            return;
        }
    }
    reg().records.append(record);
}

void TDeclareInfoService::ClearDeclarations()
{
    std::lock_guard guard(reg().lock);
    reg().records.clear();
}

QList<TDeclareRecord> TDeclareInfoService::Declarations()
{
    std::lock_guard guard(reg().lock);
    return reg().records;
}

void TDeclareInfoService::SetCurrentPeriod(const QString& period)
{
    std::lock_guard guard(reg().lock);
    reg().period = period;
}

void TDeclareInfoService::SetLoadFailure(const QString& message)
{
    std::lock_guard guard(reg().lock);
    reg().failure = message;
}
