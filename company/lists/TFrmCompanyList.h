#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include "company/lists/TCompanyGrid.h"

#include <QPointer>
#include <QSize>

#include <memory>

class IKjywrInfos;

namespace Ui {
class TFrmCompanyMgrView;
}

// What the company view and the multi-company manager share: the layout with its search bar,
// totals, buttons and company grid, the search texts, the select-all box that follows the check
// marks, the department columns and the wider form they need, and the remark edit's failure
// shown to the user. Each form adds its own loading, entering and adding.
class TFrmCompanyList : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    // The form is that much wider while any company declares per department: the two department
    // columns' widths.
    static constexpr int BranchColumnsWidth = 250;

    ~TFrmCompanyList() override;

    TCompanyGrid* Grid() const;
    // The form's width at creation.
    int DesignWidth() const { return m_designSize.width(); }

protected:
    // The host's main form disabled while a company is being entered, enabled again on every way
    // out.
    class TMainFormDisabled
    {
    public:
        TMainFormDisabled();
        ~TMainFormDisabled();
        TMainFormDisabled(const TMainFormDisabled&) = delete;
        TMainFormDisabled& operator=(const TMainFormDisabled&) = delete;

    private:
        QPointer<QWidget> m_form;
    };

    TFrmCompanyList(QWidget* AOwner, TCompanyGrid::TLook Look, const QSize& DesignSize);

    // Milliseconds since the system started, in 32 bits, as the host's timing records take them.
    static quint32 TickCount();

    // The search texts as typed.
    QString SearchNsrsbh() const;
    QString SearchName() const;
    // The grid shows Companies as the search fields filter them; with any of them declaring per
    // department the department columns show and the form is wider.
    void ShowCompanies(const std::shared_ptr<IKjywrInfos>& Companies);

    virtual void btnSearchClick() = 0;
    virtual void btnAddClick() = 0;
    // A click on a row's enter image.
    virtual void VSTMainClick() = 0;
    // Enter on a row.
    virtual void VSTMainKeyDown() = 0;
    void chbAllClick();

    std::unique_ptr<Ui::TFrmCompanyMgrView> ui;

private:
    void VSTMainChecked(bool AllChecked);
    void RemarkSaveFailed(const QString& Message);

    QSize m_designSize;
};
