#pragma once

#include <memory>

class IKjywrInfo;

// The step frames the company manager can put into the registration wizard, by their classes.
enum class TRegisteFrame
{
    TFrameBaseInfo_STD,
    TframeBaseInfo_SBMM,
    TframeBaseInfo_SH,
    TframeBaseInfo_ZJ,
    TframeTaxInfo,
    TframeTaxorCollect,
    TframePWDSet,
    TframeDBBackup,
};

// What the company manager's InitRegisteStepUI asks of the registration wizard (TFrmRegisteCompany):
// the wizard makes the frames, with itself as their owner.
class IRegisteWizard
{
public:
    virtual ~IRegisteWizard() = default;

    // Creates the frame and hands it to the wizard's AddStep at Position (0 to 4).
    virtual void AddStep(TRegisteFrame Frame, int Position) = 0;
    // The special mode's single step: lblTaxInfo shown, pgcStep on page index 3, and btnNext's
    // click handler run at once with no sender.
    virtual void ShowTaxInfoOnly() = 0;
    // Company is registered but its registration did not reach the last step: the wizard runs
    // the steps after the first one for it.
    virtual void ResumeRegistration(const std::shared_ptr<IKjywrInfo>& Company) = 0;
};
