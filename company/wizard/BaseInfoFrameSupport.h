#pragma once

#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/TNewCompanyEntry.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"

#include <QString>

#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;
class TQmrtPanel;

// What the four base-info steps (and the add-company forms) share beyond their checks: pictures,
// mode-panel colours, row placement, the host's id format, paste refusal, and the guard around
// their save.
namespace basesupport {

// The step's left-hand picture (kind as wizardimages::StepPicture).
void DecorateFrame(QWidget* Frame, QLabel* Logo, int Kind);
void SetModeArrow(QLabel* Arrow);
void SetHelpIcon(QLabel* Help);
// The selected mode's panel (15135487) or another one (15790320).
void ColourModePanel(TQmrtPanel* Panel, bool Selected);
// The Shanghai steps' rows: a row's edit at its top, its label (and star) at their own top.
void PlaceRow(QLabel* Star, QLabel* Label, QWidget* Edit, int Top, int LabelTop, bool StarNextToLabel);
void ShowRow(std::initializer_list<QWidget*> Row, bool Visible);
// The crypt type a Shanghai company declares with: the CA key, or the declaration password.
QString ShCryptType(TShRegisterMode Mode);
// The host's CA check of a Shanghai company's certificate: empty when accepted, otherwise the text
// to show (the host's reason, or why the check could not run).
QString ShCertificateRefusal(const QString& Id, const QString& Account, const QString& Key);
// ICommonFunctions.IsValidTaxpayerId; false without the host.
TTaxpayerIdCheck HostTaxpayerIdCheck();
// The edit refuses paste by keys, menu and drops, and leaves the clipboard alone.
void RefusePaste(QLineEdit* Edit);
// Hooks plus: once the company is registered, the step's inputs are locked (a retry enters the
// company registered, whatever the fields say by then).
TNewCompanyEntry::THooks LockInputsOnRegistration(QWidget* Frame, TNewCompanyEntry::THooks Hooks = {});

// A step's save with its trace lines; an exception is logged under Tag, and the step then answers
// whether its company is registered and entered.
template <class F>
bool GuardSave(const char* Tag, const TNewCompanyEntry& Entry, F&& Save)
{
    TTraceScope trace(Tag);
    try {
        return Save();
    } catch (...) {
        LogCaught(Tag, std::current_exception());
        return Entry.Entered();
    }
}

} // namespace basesupport
