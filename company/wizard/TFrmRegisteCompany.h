#pragma once

#include "company/wizard/INewCompanyReceiver.h"
#include "company/wizard/WizardSteps.h"

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <QImage>

#include <memory>
#include <vector>

class IKjywrInfo;
class QLabel;
class QStackedWidget;
class TFrameRegBase;
class TPNGImageButton;
class IProcedureFlow;
class TQmrtPanel;

namespace Ui {
class TFrmRegisteCompany;
}

// The first-run registration wizard: the company's base data, the tax base data, the tax officer,
// the log-in password and, where enabled, the automatic backup, one step frame each, under a
// painted step strip. Reached two ways: as the host's registration view (ShowRegiste), which
// chooses its own steps and draws the strip; and from the company manager, which puts the steps
// in (AddStep) before it shows the wizard, without a strip. Closing only hides it.
//
// Once the first step has registered a company (entered or not), the wizard can only go on: its
// close image is gone and closing it otherwise does nothing, so that no half-set-up company is
// answered as cancelled. The host's store keeps such a registration open until the last step is
// saved. A wizard told to resume such a registration (ResumeRegistration), or shown while the
// current company's registration is open, goes on with it from the second step.
class TFrmRegisteCompany : public Tfrm_KPRXCustomDlg, public INewCompanyReceiver, public IRegisteWizard
{
    Q_OBJECT

public:
    explicit TFrmRegisteCompany(QWidget* AOwner = nullptr);
    ~TFrmRegisteCompany() override;

    // A step frame made with this wizard as its owner; its class by Step.
    TFrameRegBase* CreateStep(TRegisteFrame Step);
    // Appends the frame, which the wizard then owns (Index is not read); the first one becomes the
    // current step. Null is ignored.
    void AddStep(TFrameRegBase* Frame, int Index);
    void AddStep(TRegisteFrame Step, int Index) override;
    // The compact road of the company manager: the tax-info label instead of the strip, the step
    // page 4, and Next run at once.
    void ShowTaxInfoOnly() override;
    // Goes on with Company's open registration: the steps after the first one when it is shown
    // (the single step in compact mode), and no way out.
    void ResumeRegistration(const std::shared_ptr<IKjywrInfo>& Company) override;
    // The wizard's own steps, when none were put in.
    void InitProcedureView();
    // Saves the current step and goes on, or closes with OK after the last one.
    void NextStep();

    // The registration view: shows the wizard afresh (first step, empty fields; the second step
    // for the current company when its registration is open), modally. 0 with Company the
    // registered company, 3 when the user cancelled, -1 otherwise. Reserved is not read.
    qint32 ShowRegiste(void* Reserved, std::shared_ptr<IKjywrInfo>& Company);

    void NewCompany(const std::shared_ptr<IKjywrInfo>& Company) override;
    std::shared_ptr<IKjywrInfo> RegisteredCompany() const override { return m_newCompany; }

    // The host's skin on the form alone.
    void ApplySkin() override;

    QSize GetImageSize() const;
    // Whether the host has the edition's function code "07570100010000".
    bool HasEditionFunctionCode();

    int StepCount() const { return int(m_steps.size()); }
    TFrameRegBase* Step(int Index) const;
    int StepIndex() const { return m_stepIndex; }
    TFrameRegBase* CurrentFrame() const { return m_currentFrame; }
    IProcedureFlow* Flow() const { return m_flow.get(); }
    std::shared_ptr<IKjywrInfo> NewCompanyRecord() const { return m_newCompany; }
    // What the strip was last painted into; null before.
    const QImage& ProcedureImage() const { return m_procedureImage; }
    // True once the wizard can only go on: a company is registered, or the steps moved on.
    bool ClosingLocked() const { return m_stepIndex > 0 || m_newCompany != nullptr; }

    QLabel* lblTaxInfo() const;
    QStackedWidget* pgcStep() const;
    TPNGImageButton* btnNext() const;

public slots:
    void btnNextClick();

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void img_CloseClick();
    void btnCloseSBMSClick();
    void lbl_NetConfigClick();
    void pnlHeaderMouseDown();

private:
    // The wizard as it is before its first showing: no steps, the header's link and close image,
    // the default Next image.
    void ResetSteps();
    void PaintFlow(int Step);
    // Shows the step at Index as the current one; the header's way out and network link go.
    void GoToStep(int Index);
    // ResumeRegistration with the current company, when its registration is open in the store.
    void ResumeOpenRegistration();
    // The store's mark of m_newCompany's registration; a failure is only logged.
    void MarkRegistrationOpen(bool Open);
    // Places Frame in the step page shown, as the current step.
    void PlaceFrame(TFrameRegBase* Frame);
    TQmrtPanel* StepPanel() const;
    void SetNextImage(const QPixmap& Picture);
    // Balloon hints go off whenever the wizard is no longer shown, also when its run ends without
    // its close handler (the application quitting): the hint window is the module's.
    void BalloonHintsOff();

    std::unique_ptr<Ui::TFrmRegisteCompany> ui;
    std::vector<std::unique_ptr<TFrameRegBase>> m_steps;
    int m_stepIndex = 0;
    TFrameRegBase* m_currentFrame = nullptr;
    std::shared_ptr<IProcedureFlow> m_flow;
    std::shared_ptr<IKjywrInfo> m_newCompany;
    QImage m_procedureImage;
    bool m_balloonHints = false;
    bool m_resuming = false;
};
