#pragma once

#include "company/lists/TFrmCompanyList.h"

#include <memory>

class IKjywrInfos;
class IMutilCompanyMgrCore;

// The module's own multi-company manager: the company manager shows it when the desktop short-cut
// starts an installation of several companies, and the user enters a company from it. It is the
// company view's grid and search without totals or deleting, rows numbered per search, and it
// enters the company itself: after the company manager's checks and the region's certificate check,
// through the host, closing with result 1 once the company is entered. Core is the company manager
// that shows it; it outlives the form.
class TFrmCompanyMgr : public TFrmCompanyList
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 828;
    static constexpr int FormHeight = 437;

    explicit TFrmCompanyMgr(IMutilCompanyMgrCore& Core, QWidget* AOwner = nullptr);
    ~TFrmCompanyMgr() override;

    // Handed to the host as its entering flag; 0 for every showing the company manager makes.
    quint8 Mode() const { return m_mode; }
    void SetMode(quint8 Mode) { m_mode = Mode; }

    // Whether the company of Nsrsbh may be entered as far as the company library's certificate check
    // goes: asked only in the special mode, in region "65" or "6500", when the library offers its
    // check and says the company needs it. Msg is the check's text when it refuses.
    static bool CheckCompanyBeforeEnter(const QString& Nsrsbh, QString& Msg);

    std::shared_ptr<IKjywrInfos> Companies() const { return m_all; }

protected:
    void FormShow() override;
    bool event(QEvent* event) override;

    void btnSearchClick() override;
    void btnAddClick() override;
    void VSTMainClick() override;
    void VSTMainKeyDown() override;

private:
    // The rows again: every company read anew from the host when Reload, else the rows held
    // filtered anew. The select-all box is cleared.
    void ReloadCompanyList(bool Reload);
    void LoadCompanyRows();
    void UpdateKjywrInfoTip();
    // The focused row's company entered, as a click on its enter image does it; the form hides
    // meanwhile and shows again when the company is not entered.
    void EnterFocusedCompany();
    // True once the host entered the company.
    bool EnterCompany();
    void ForceForegroundWindow();

    IMutilCompanyMgrCore& m_core;
    std::shared_ptr<IKjywrInfos> m_all;
    quint8 m_mode = 0;
};
