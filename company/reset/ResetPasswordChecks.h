#pragma once

#include "ui/dialogs/TCheckFailure.h"

#include <QString>

#include <optional>
#include <vector>

// One row of the natural-person table, as the reset dialog compares it.
struct RNsrInfo
{
    int ZZLX = 0;    // ID type code
    QString XM;      // name
    QString ZZHM;    // ID number
    bool matched = false; // taken by an identity row during the current attempt
};

// What one identity row of the dialog holds, trimmed; typeCode 0 for no type.
struct TIdentityInput
{
    QString name;
    int typeCode = 0;
    QString typeName; // the dictionary's name of typeCode, for the refusal
    QString number;
};

// A refused check: the text to show and the control to focus.
struct TResetFailure : TCheckFailure
{
    bool wrongAnswer = false; // a person not found, as against a field left empty
};

namespace resetpwd {

// Identity rows offered for so many persons: one per person, at most three.
int RowsInUse(int personCount);

// The first unmatched row with the same type, name and number (exact) is marked matched.
// The failure names the field of the row to focus: edtXMn, cboZZLXn or edtZZHMn (n = row, from 1).
std::optional<TResetFailure> MatchPerson(std::vector<RNsrInfo>& persons, const TIdentityInput& input, int row);

void ClearMatches(std::vector<RNsrInfo>& persons);

// The empty-password message: the label's caption without "：", with "。" appended.
QString EmptyPasswordMessage(const QString& labelCaption);

// Emptiness and equality of the trimmed texts, in that order; the rules are the officer manager's.
std::optional<TResetFailure> CheckNewPassword(const QString& password, const QString& confirmation,
                                              const QString& labelCaption);

// An ID-type code from the dictionary's text; 0 when it is none.
int TypeCodeOf(const QString& code);

// Shown when the wrong answer that locks the reset was given.
QString LockedMessage();
// Shown when the reset is asked for while locked, with the time still to wait.
QString StillLockedMessage(int remainingSeconds);

} // namespace resetpwd
