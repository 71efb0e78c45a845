#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

class IKjywrInfo;
class IKjywrInfos;
class ISelectBMView;
class QTableView;
class TDepartmentListModel;
class TSelectBMView;

namespace Ui {
class Tfrm_SelectBM;
}

// The department picker: a company that declares per department has one record per department,
// and the user enters one of them. A click anywhere in a row chooses it. Closing only hides the
// picker; its creator frees it.
class Tfrm_SelectBM : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 454;
    static constexpr int FormHeight = 284;

    explicit Tfrm_SelectBM(QWidget* AOwner = nullptr);
    ~Tfrm_SelectBM() override;

    // The view object handed to the host; it forwards Select while the form lives.
    std::shared_ptr<ISelectBMView> ViewIntf() const;

    // Shows List's records modally, centred on the screen: the one chosen, or null.
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List);
    // A picker of its own, without owner, over List for one showing, freed afterwards: the modal
    // result, Item the chosen record when it is 1 (left as it was otherwise).
    static int ShowSelectDepartment(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item);

    QTableView* Grid() const;
    TDepartmentListModel* Model() const { return m_model; }

protected:
    void FormClose(vcl::TCloseAction& Action) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void VSTMainClick();
    void sbtn_CloseClick();

private:
    // Shows List modally: the modal result.
    int Run(const std::shared_ptr<IKjywrInfos>& List);
    void VSTMainMouseMove(const QPoint& Pos);
    void FormActivate();

    std::unique_ptr<Ui::Tfrm_SelectBM> ui;
    TDepartmentListModel* m_model = nullptr;
    std::shared_ptr<TSelectBMView> m_view;
    std::shared_ptr<IKjywrInfo> m_chosen;
};
