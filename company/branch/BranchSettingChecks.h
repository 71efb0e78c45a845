#pragma once

#include "ui/dialogs/TCheckFailure.h"

#include <QString>

#include <optional>

// What the department settings form checks before the host's company manager sees the setting,
// without widgets.

inline constexpr int MaxBranchNoBytes = 3;
inline constexpr int MaxBranchNameBytes = 10;

// The department as typed, trimmed, a placeholder already turned into empty text.
struct TBranchInput
{
    bool enabled = false;
    QString number;
    QString name;
};

using TBranchCheckFailure = TCheckFailure;

// The form's checks in their order; the first failure, or nothing when all pass. Nothing is
// checked when per-department declaration is switched off.
std::optional<TBranchCheckFailure> CheckBranchInput(const TBranchInput& input);
