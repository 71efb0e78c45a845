#pragma once

#include <QString>

// The form of a taxpayer id that both sides of the host contract accept from outside (another
// program's start parameters, the tax authority's replies) before it names a file, goes into a
// request or reaches the database: ASCII letters and digits, 1 to 20 of them.
namespace taxpayerid {

inline constexpr qsizetype MaxLength = 20;

bool IsValid(const QString& Nsrsbh);

} // namespace taxpayerid
