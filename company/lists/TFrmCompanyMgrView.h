#pragma once

#include "company/lists/TFrmCompanyList.h"

#include <memory>
#include <vector>

class ICompanyMgrView;
class IDeclareInfos;
class IKjywrInfo;
class IKjywrInfos;
class TCompanyMgrView;
enum class TNewCompanyForm;

// The company view: every company of the host with its declaration state of this month, searched
// by taxpayer id and name; companies are added, deleted, their remarks edited, and the one to work
// in chosen. One instance serves the host for the whole run: each Select shows it modally and
// answers the chosen company; closing only hides it.
class TFrmCompanyMgrView : public TFrmCompanyList
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 846;
    static constexpr int FormHeight = 437;
    // The remark the host gives its current company while that company is still being set up:
    // entering it again is then no double entry.
    static constexpr const char16_t* UnLocalInit = u"UnLocalInit";

    explicit TFrmCompanyMgrView(QWidget* AOwner = nullptr);
    ~TFrmCompanyMgrView() override;

    // The view object handed to the host; it forwards Select while the form lives.
    std::shared_ptr<ICompanyMgrView> ViewIntf() const;

    // Shows the view modally: the company the user chose to enter, or null (closed, or the company
    // in use chosen again). List is not read: the view always lists the host's companies. Once the
    // run ends the view lets its companies go.
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List);

    std::shared_ptr<IDeclareInfos> Declarations() const { return m_declarations; }

    // The add-company form of the installation: the declaration-password form in that mode, else
    // the region's ("31"/"3100" Shanghai, "33"/"3300" Zhejiang, any other the standard one).
    static TNewCompanyForm NewCompanyForm(bool SBMMMode, const QString& RegionCode);

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;

    void btnSearchClick() override;
    void btnAddClick() override;
    void VSTMainClick() override;
    void VSTMainKeyDown() override;

private slots:
    void btnDeleteClick();
    void sbtn_CloseClick();

private:
    // The rows again: from the host when Reload, else the rows held filtered anew.
    void RefreshKjywrInfos(bool Reload);
    void LoadDeclareInfos();
    void UpdateKjywrInfoTip();
    bool DoAddCompany();
    // The number of the host's companies, read from the host.
    static qint32 HostCompanyCount();
    void CollectCheckedCompanies();
    // The click road after the view hid: true when the view is to stay hidden while its modal run
    // ends with the chosen company.
    bool ChooseFocusedCompany();
    // The selection is handed over and let go before the rows are read again.
    void DeleteCheckedCompanies(std::vector<std::shared_ptr<IKjywrInfo>> Companies);
    void LetCompaniesGo();

    std::shared_ptr<TCompanyMgrView> m_view;
    // The host's companies as last read; held only while Select runs.
    std::shared_ptr<IKjywrInfos> m_companies;
    std::vector<std::shared_ptr<IKjywrInfo>> m_selection;
    std::shared_ptr<IDeclareInfos> m_declarations;
    std::shared_ptr<IKjywrInfo> m_chosen;
    bool m_firstShow = true;
    bool m_shownBefore = false;
};
