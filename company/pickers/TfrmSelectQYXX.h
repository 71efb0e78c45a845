#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui/hints/TBalloonPopup.h"

#include <memory>

class IKjywrInfo;
class IKjywrInfos;
class ISelectQYXXView;
class QTableView;
class TCompanyPickModel;
class TSelectQYXXView;

namespace Ui {
class TfrmSelectQYXX;
}

// The company picker: several companies answer one taxpayer id, and the user picks one with its
// radio button and confirms it, after a question naming the company and its tax office. The picker
// is not dismissed without a confirmed choice: its title-bar button confirms as "确定" does.
// Closing only hides it; its creator frees it.
class TfrmSelectQYXX : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 1118;
    static constexpr int FormHeight = 342;
    static constexpr int RowHeight = 34;

    explicit TfrmSelectQYXX(QWidget* AOwner = nullptr);
    ~TfrmSelectQYXX() override;

    // The view object handed to the host; it forwards Pick while the form lives.
    std::shared_ptr<ISelectQYXXView> ViewIntf() const;

    // Shows List's companies modally: the confirmed one, or null.
    std::shared_ptr<IKjywrInfo> Pick(const std::shared_ptr<IKjywrInfos>& List);
    // Shows List's companies modally: 0 with Item the confirmed company, -1 (Item left as it was)
    // otherwise.
    int ShowSelectCompany(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item);
    // One row per company of List, none checked.
    void FillCompanyList(const std::shared_ptr<IKjywrInfos>& List);

    QTableView* Grid() const;
    TCompanyPickModel* Model() const { return m_model; }
    // Where the text of a cell lies in the grid's viewport: what a balloon shows for.
    QRect TextRect(int Row, int Column) const;

protected:
    void FormClose(vcl::TCloseAction& Action) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnSaveClick();

private:
    void vstQYXXMouseMove(const QPoint& Pos);
    void vstQYXXHeaderMouseMove();

    std::unique_ptr<Ui::TfrmSelectQYXX> ui;
    TCompanyPickModel* m_model = nullptr;
    std::shared_ptr<TSelectQYXXView> m_view;
    std::shared_ptr<IKjywrInfos> m_list;
    std::shared_ptr<IKjywrInfo> m_checked;
    std::shared_ptr<IKjywrInfo> m_confirmed;
    TBalloonPopup m_balloon;
};
