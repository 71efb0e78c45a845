#pragma once

#include <QObject>

// What the forms return and decide: modal results and close actions as the layouts and callers use them.
namespace vcl {
Q_NAMESPACE

// Modal results; 0 keeps a modal run going.
enum TModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};
Q_ENUM_NS(TModalResult)

// What a close handler decides: keep the form, hide it, free it, minimise it.
enum TCloseAction
{
    caNone = 0,
    caHide = 1,
    caFree = 2,
    caMinimize = 3,
};
Q_ENUM_NS(TCloseAction)

// Where a form places itself when first shown.
enum TPosition
{
    poDesigned = 0,
    poDesktopCenter = 1,
    poMainFormCenter = 2,
};
Q_ENUM_NS(TPosition)

// Input-method modes in their streamed order.
enum TImeMode
{
    imDisable = 0,
    imClose = 1,
    imOpen = 2,
    imDontCare = 3,
    imSAlpha = 4,
    imAlpha = 5,
    imHira = 6,
    imSKata = 7,
    imKata = 8,
    imChinese = 9,
    imSHanguel = 10,
    imHanguel = 11,
};
Q_ENUM_NS(TImeMode)

} // namespace vcl
