#pragma once

#include <QString>

// What the first failing input check of a form found: the control that gets the focus (its
// object name in the layout) and the message shown.
struct TCheckFailure
{
    const char* objectName;
    QString message;
};
