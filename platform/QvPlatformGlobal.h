#pragma once

#include <QtGlobal>

#if defined(QVPLATFORM_LIBRARY)
#define QVPLATFORM_EXPORT Q_DECL_EXPORT
#else
#define QVPLATFORM_EXPORT Q_DECL_IMPORT
#endif

// The standard Windows calling convention has no meaning on x86-64; the macro keeps the
// declarations reading as the host and the module declare them.
#define QV_STDCALL

using HWND = quintptr;
using UINT = quint32;
using WPARAM = quintptr;
using LPARAM = qintptr;
using LRESULT = qintptr;
using HINSTANCE = void*;
using HMODULE = void*;
