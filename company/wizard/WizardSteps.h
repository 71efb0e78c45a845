#pragma once

#include "company/core/IRegisteWizard.h"

#include <QList>
#include <QString>

// Which steps the registration wizard walks and in which order, without widgets.

// What the choice of steps depends on: the host's system configuration and its region code.
struct TWizardConfig
{
    bool specialMode = false;
    bool sbmmMode = false;
    QString regionCode;
    bool backupStepEnabled = false;
};

struct TWizardPage
{
    TRegisteFrame step;
    QString caption; // the step strip's caption; empty in compact mode, which has no strip
};

// The wizard's own choice of steps: compact mode's single tax-info step, else the base-info frame
// (SBMM mode first, then the whole region code: "31"/"3100" Shanghai, "33"/"3300" Zhejiang, any
// other the standard one), tax info, officer, password and, when enabled, backup.
QList<TWizardPage> WizardPages(const TWizardConfig& config);

// What Next does on a wizard of stepCount steps standing at stepIndex: the step whose data are
// saved (an index past the end is the last step), and where a successful save leads.
struct TStepMove
{
    int saveIndex = -1; // -1: there are no steps, Next does nothing
    bool finishes = false; // the saved step was the last: the wizard closes with OK
    int nextIndex = -1; // the step shown next, when it does not finish
};
TStepMove NextStepMove(int stepIndex, int stepCount);

// The header's welcome text for a region code (only its first two characters count): "50" with
// the edition function code, "65", or the layout's own text.
QString WelcomeText(const QString& regionCode, bool hasEditionFunctionCode, const QString& layoutText);

// The view's answer for the wizard's modal result: 0 for OK, 3 for Cancel, -1 for anything else.
int RegisteResult(int modalResult);
