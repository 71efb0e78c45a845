#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

class IBranchSetView;
class IKjywrInfo;
class QTimer;
class TBranchSetView;
class TYRNEdit;

namespace Ui {
class TFrmAddCompanyBMXX;
}

// Switches per-department declaration on for a company that has filed for it, with the
// department's number and name, which the host's company manager checks and stores. Closing only
// hides it, so the host's registered instance serves every BranchSet. Shown without a company it
// steps aside while the embedded browser window is open.
class TFrmAddCompanyBMXX : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    // The top-level window class the form steps aside for.
    static constexpr const char16_t* BrowserWindowClass = u"morvel Web Browser Window";
    static constexpr int WatchInterval = 1000;

    explicit TFrmAddCompanyBMXX(QWidget* AOwner = nullptr);
    ~TFrmAddCompanyBMXX() override;

    // The view object handed to the host; it forwards BranchSet while the form lives.
    std::shared_ptr<IBranchSetView> ViewIntf() const;

    // Shows the settings of Company modally, centred on the main form: true when they were saved.
    bool BranchSet(const std::shared_ptr<IKjywrInfo>& Company);


    QTimer* tmrShow() const { return m_tmrShow; }
    bool openedForCompany() const { return m_openedForCompany; }
    bool shownByWatch() const { return m_shownByWatch; }

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnSaveClick();
    void btnCloseSBMSClick();
    void chkSFQYFBMClick();
    void tmrShowTimer();

private:
    bool ValidateInput();
    // Whether another department of the same taxpayer id uses the number already.
    bool BranchNoInUse(const QString& number);
    QString BuildParams();
    void ShowPrompt(TYRNEdit* edit);
    void ShowValue(TYRNEdit* edit, const QString& value);
    // The trimmed text, empty while the placeholder shows.
    QString FieldText(TYRNEdit* edit) const;
    void MakeTopMost();

    std::unique_ptr<Ui::TFrmAddCompanyBMXX> ui;
    std::shared_ptr<TBranchSetView> m_view;
    std::shared_ptr<IKjywrInfo> m_company;
    QTimer* m_tmrShow = nullptr;
    bool m_openedForCompany = false;
    bool m_shownByWatch = false;
};

// What the DepartmentInfoSetting export creates: a form without a company, centred on the screen
// and left hidden. The caller owns it (through owner, or Tfrm_CustomDlgNew::Destroy).
TFrmAddCompanyBMXX* CreateDepartmentSettingForm(QWidget* owner);
