#pragma once

#include "ui/hints/TBalloonPopup.h"

#include <QRect>
#include <QTableView>

#include <memory>
#include <vector>

class IDeclareInfos;
class IKjywrInfo;
class IKjywrInfos;
class TCheckColumnDelegate;
class TCompanyCellDelegate;
class TCompanyGridHeader;
class TCompanyGridModel;
class TCompanyGridProxy;
class TEnterImageDelegate;
class TRemarkDelegate;

// The company grid of the company view and of the multi-company manager: the companies with a
// check box, their declaration state and remark, and an enter image per row. A row's check mark is
// its selection. Clicking the enter image, or Enter on a row, is handed to the form; a click on a
// remark edits it; a remark under the mouse shows in a balloon. A header click sorts by that column,
// the first time ascending unless it is the column the grid starts with, the taxpayer id, which
// counts as sorted ascending already; the next click on the same column turns the order round.
class TCompanyGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(TLook Look READ Look WRITE SetLook)

public:
    enum TLook
    {
        CompanyViewLook,
        CompanyMgrLook,
    };
    Q_ENUM(TLook)

    static constexpr int RowHeight = 30;
    // Ten times a balloon's usual five seconds: a remark takes reading.
    static constexpr int BalloonTimeOut = 50000;

    explicit TCompanyGrid(QWidget* parent = nullptr);
    ~TCompanyGrid() override;

    TLook Look() const { return m_look; }
    // The columns, numbering, fonts and header of the form: the company view numbers the rows from
    // 0 as they stand; the multi-company manager numbers them per search from 1, has a narrower
    // taxpayer id and no declaration state.
    void SetLook(TLook Look);

    TCompanyGridModel* CompanyModel() const { return m_model; }
    TCompanyGridProxy* Proxy() const { return m_proxy; }
    TCompanyGridHeader* Header() const { return m_header; }
    TEnterImageDelegate* EnterDelegate() const { return m_enterDelegate; }
    void SetEnterImage(const QPixmap& Image);

    // The rows become Companies filtered by the search; the order is the list's again (the sort
    // column and direction are kept for the next header click) and the first row is focused and
    // selected, with the grid taking the focus.
    void LoadCompanies(const std::shared_ptr<IKjywrInfos>& Companies);
    void SetDeclarations(const std::shared_ptr<IDeclareInfos>& Declarations);
    // The same rows, filtered anew (see TCompanyGridProxy::SetSearch), in the list's order, the
    // first focused and selected.
    void Search(const QString& Nsrsbh, const QString& Name);
    // Department and per-department declaration columns.
    void SetBranchColumnsVisible(bool Visible);

    int ShownCount() const;
    // The company of a grid row; null outside.
    std::shared_ptr<IKjywrInfo> CompanyAt(int Row) const;
    // The company of the focused row; null without one.
    std::shared_ptr<IKjywrInfo> FocusedCompany() const;
    // The companies of the checked rows, top to bottom.
    std::vector<std::shared_ptr<IKjywrInfo>> CheckedCompanies() const;
    bool IsChecked(int Row) const;
    // True when there are rows and every one is checked.
    bool AllChecked() const;
    // Every row checked (and selected) or none.
    void SetAllChecked(bool Checked);

    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    // Where things lie now, in the grid's viewport.
    QRect CellRect(int Row, int Column) const;
    QRect EnterImageRect(int Row) const;
    QRect CheckBoxRect(int Row) const;

    // The remark cell whose balloon shows; empty once forgotten.
    QRect LastBalloonRect() const { return m_lastBalloonRect; }
    TBalloonPopup& Balloon() { return m_balloon; }

signals:
    // A click on a row's enter image; the row is the focused one.
    void EnterImageClicked();
    // Enter on the focused row, which holds a company.
    void EnterKeyPressed();
    // After the user checked or unchecked rows: whether every row is checked now.
    void AllCheckedChanged(bool AllChecked);
    // A remark edit whose save failed, with the record's error text; the row shows its old remark.
    void RemarkSaveFailed(const QString& Message);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void VSTMainHeaderClick(int Column);
    void VSTMainHeaderMouseMove();

private:
    void VSTMainMouseMove(const QPoint& Pos);
    void Unsort();
    void SelectFirstRow();
    // The grid row whose check box is at Pos; -1 for none.
    int CheckBoxAt(const QPoint& Pos) const;
    void ForgetBalloon();

    TLook m_look = CompanyViewLook;
    TCompanyGridModel* m_model = nullptr;
    TCompanyGridProxy* m_proxy = nullptr;
    TCompanyGridHeader* m_header = nullptr;
    TCompanyCellDelegate* m_cellDelegate = nullptr;
    TCheckColumnDelegate* m_checkDelegate = nullptr;
    TEnterImageDelegate* m_enterDelegate = nullptr;
    TRemarkDelegate* m_remarkDelegate = nullptr;
    TBalloonPopup m_balloon;
    int m_sortColumn = 2;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QRect m_lastBalloonRect;
    bool m_checkPressed = false;
    bool m_afterDoubleClick = false;
};
