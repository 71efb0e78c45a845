#pragma once

#include "platform/QvPlatformGlobal.h"
#include "platform/SysString.h"

#define QV_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// The framework exports every module of the host answers.
QV_MODULE_EXPORT void QV_STDCALL SetAppHandle_50F165E61988(HWND Handle);
QV_MODULE_EXPORT void QV_STDCALL SetServiceFactory_50F165E61988(quintptr Factory);
// Params: a system string (SysAllocString) owned by the caller.
QV_MODULE_EXPORT void QV_STDCALL ServicesInit_50F165E61988(const char16_t* Params);
QV_MODULE_EXPORT void QV_STDCALL ServicesFinal_50F165E61988();
// Error: an out system string; a previous value is freed, the caller frees the new one.
QV_MODULE_EXPORT qint32 QV_STDCALL GetServiceClass_50F165E61988(const char16_t* Name, BSTR* Error);
