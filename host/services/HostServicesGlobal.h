#pragma once

#include <QtGlobal>

#if defined(QVSERVICES_LIBRARY)
#define QVSERVICES_EXPORT Q_DECL_EXPORT
#else
#define QVSERVICES_EXPORT Q_DECL_IMPORT
#endif
