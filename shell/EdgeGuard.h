#pragma once

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

// Nothing leaves a Qt edge (a slot, an event handler, an export, a worker thread, a view the host
// calls): an exception there becomes the error line "[Tag]message" through the host's debug
// interface, and the edge answers its fallback.

// The message of a caught exception; "未知异常" for one that is no std::exception.
QString CaughtMessage(const std::exception_ptr& Failure);
// Writes "[Tag]message" to the error log.
void LogCaught(const char* Tag, const std::exception_ptr& Failure);

// Runs Fn; an exception is logged under Tag and a value-initialised result answered.
template <class F>
auto GuardEdge(const char* Tag, F&& Fn) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    try {
        return std::forward<F>(Fn)();
    } catch (...) {
        LogCaught(Tag, std::current_exception());
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
}

// Runs Fn; an exception is logged under Tag and Fallback answered.
template <class R, class F>
R GuardEdge(const char* Tag, R Fallback, F&& Fn)
{
    try {
        return std::forward<F>(Fn)();
    } catch (...) {
        LogCaught(Tag, std::current_exception());
        return Fallback;
    }
}
