#include "shell/EdgeGuard.h"

#include "shell/Exception.h"
#include "shell/TraceLog.h"

QString CaughtMessage(const std::exception_ptr& Failure)
{
    try {
        std::rethrow_exception(Failure);
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    } catch (...) {
        return QStringLiteral("未知异常");
    }
}

void LogCaught(const char* Tag, const std::exception_ptr& Failure)
{
    LogError(QLatin1Char('[') + QLatin1String(Tag) + QLatin1Char(']') + CaughtMessage(Failure));
}
