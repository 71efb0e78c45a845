#pragma once

#include "ui/dialogs/TCheckFailure.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the officer dialog checks before it hands the data to the host, without widgets.

// The five fields, trimmed, as the dialog hands them to the officer manager.
struct TOfficerInput
{
    QString name;
    QString mobile;
    QString phone;
    QString position;
    QString address;
};

using TOfficerCheckFailure = TCheckFailure;

// The dialog's own checks in their order; the first failure, or nothing when all pass.
std::optional<TOfficerCheckFailure> CheckOfficerInput(const TOfficerInput& input,
                                                      const std::function<bool(const QString&)>& isValidMobile);

// The control a field code of the officer manager's Validate names; null for any other code.
const char* ControlForFieldCode(const QString& code);

// The lines of the host's position list as combo-box items (a final line break adds no item).
QStringList PositionItems(const QString& list);

// The character a key press types, as a Windows edit receives it: Ctrl+letter is its control
// character (Ctrl+C 3, Ctrl+V 22), Backspace 8, Enter 13, Escape 27; keys that type nothing
// (arrows, Delete, Tab ...) give none and are never filtered.
std::optional<QChar> TypedChar(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The key filter of the mobile (allowDash false) and telephone (true) edits: digits, "-" where
// allowed, and copy, backspace, Enter and paste.
bool KeyCharAccepted(QChar ch, bool allowDash);
// Text arriving otherwise (an input method's commit) keeps only the characters the filter takes.
QString FilterTypedText(const QString& text, bool allowDash);
