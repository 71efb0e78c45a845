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
    // in use chosen again). List is the host's list of all its companies, as the host hands it: the
    // rows are its records, not a second read of them. Null: the view reads the host's list. After
    // an add or a delete the host's list is read again; once the run ends the rows are let go.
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
    enum class TRowsFrom
    {
        HeldRows, // the rows shown, filtered anew
        HeldList, // the list held; the host's, read, when none is
        Host, // the host's list, read anew
    };
    // The rows again, as the search fields filter them.
    void RefreshKjywrInfos(TRowsFrom From);
    void LoadDeclareInfos();
    void UpdateKjywrInfoTip();
    bool DoAddCompany();
    void CollectCheckedCompanies();
    // The click road after the view hid: true when the view is to stay hidden while its modal run
    // ends with the chosen company.
    bool ChooseFocusedCompany();
    void DeleteCheckedCompanies(const std::vector<std::shared_ptr<IKjywrInfo>>& Companies);

    std::shared_ptr<TCompanyMgrView> m_view;
    // The host's companies the rows show: the list Select was handed, or the host's list as last
    // read. Held only while Select runs.
    std::shared_ptr<IKjywrInfos> m_companies;
    std::vector<std::shared_ptr<IKjywrInfo>> m_selection;
    std::shared_ptr<IDeclareInfos> m_declarations;
    std::shared_ptr<IKjywrInfo> m_chosen;
    bool m_firstShow = true;
    bool m_shownBefore = false;
};
