#include "company/lists/TCompanyGrid.h"

#include "company/lists/TCheckColumnDelegate.h"
#include "company/lists/TCompanyCellDelegate.h"
#include "company/lists/TCompanyGridHeader.h"
#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TCompanyGridProxy.h"
#include "company/lists/TEnterImageDelegate.h"
#include "company/lists/TRemarkDelegate.h"

#include "shell/intf/ExchangeLimits.h"
#include "shell/intf/f_KjywrIntf.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

using Col = TCompanyGridModel::TColumn;

struct TColumnLayout
{
    int width;
    bool hidden;
};

// The layout's columns of each look, in column order.
constexpr TColumnLayout viewColumns[TCompanyGridModel::ColumnCount] = {
    {0, true},   {70, false},  {149, false}, {285, false}, {150, true},
    {100, true}, {128, false}, {75, false},  {78, false},
};
constexpr TColumnLayout mgrColumns[TCompanyGridModel::ColumnCount] = {
    {0, true}, {70, false}, {130, false}, {285, false}, {150, true}, {100, true}, {128, true}, {75, false}, {78, false},
};

// Where a remark balloon points: right of and below the cell's top-left corner.
constexpr int BalloonDx = 35;
constexpr int BalloonDy = 31;

} // namespace

TCompanyGrid::TCompanyGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new TCompanyGridModel(this))
    , m_proxy(new TCompanyGridProxy(this))
    , m_header(new TCompanyGridHeader(this))
    , m_cellDelegate(new TCompanyCellDelegate(this))
    , m_checkDelegate(new TCheckColumnDelegate(this))
    , m_enterDelegate(new TEnterImageDelegate(this))
    , m_remarkDelegate(new TRemarkDelegate(this))
{
    m_proxy->SetCompanyModel(m_model);
    setHorizontalHeader(m_header);
    setModel(m_proxy);
    setItemDelegate(m_cellDelegate);
    setItemDelegateForColumn(Col::colIndex, m_checkDelegate);
    setItemDelegateForColumn(Col::colEnter, m_enterDelegate);
    setItemDelegateForColumn(Col::colRemark, m_remarkDelegate);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts on a click over a remark, or F2; only the remark column can be edited.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(224, 224, 224); border: none; }"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setStretchLastSection(false);
    m_header->SetSortGlyph(m_sortColumn, m_sortOrder);
    m_balloon.setTimeOut(BalloonTimeOut);

    connect(m_header, &QHeaderView::sectionClicked, this, &TCompanyGrid::VSTMainHeaderClick);
    connect(m_header, &TCompanyGridHeader::MouseMoved, this, &TCompanyGrid::VSTMainHeaderMouseMove);
    // Queued: the message waits until the editor is gone.
    connect(
        m_model, &TCompanyGridModel::RemarkSaveFailed, this,
        [this](int, const QString& message) { emit RemarkSaveFailed(message); }, Qt::QueuedConnection);
    SetLook(CompanyViewLook);
}

TCompanyGrid::~TCompanyGrid()
{
    m_balloon.CloseBalloon();
}

void TCompanyGrid::SetLook(TLook Look)
{
    m_look = Look;
    const bool view = Look == CompanyViewLook;
    const TColumnLayout* columns = view ? viewColumns : mgrColumns;
    for (int c = 0; c < TCompanyGridModel::ColumnCount; ++c) {
        m_header->resizeSection(c, columns[c].width);
        setColumnHidden(c, columns[c].hidden);
    }
    m_proxy->SetNumbering(view ? TCompanyGridProxy::NumberByPosition : TCompanyGridProxy::NumberPerSearch);
    m_header->SetLook(view ? TCompanyGridHeader::FlatLook : TCompanyGridHeader::RaisedLook);
    std::optional<QFont> cellFont;
    if (view) {
        // The view's cells are painted in their own font; its grid font is the layout's.
        QFont gridFont(QStringLiteral("微软雅黑"));
        gridFont.setPixelSize(13);
        setFont(gridFont);
        cellFont = QFont(QStringLiteral("微软雅黑"), 10);
    } else {
        // The manager's grid has no font of its own: it draws in the form's.
        setFont(QFont());
    }
    for (TCompanyCellDelegate* delegate :
         {m_cellDelegate, static_cast<TCompanyCellDelegate*>(m_checkDelegate),
          static_cast<TCompanyCellDelegate*>(m_enterDelegate), static_cast<TCompanyCellDelegate*>(m_remarkDelegate)})
        delegate->SetCellFont(cellFont);
    viewport()->update();
}

void TCompanyGrid::SetEnterImage(const QPixmap& Image)
{
    m_enterDelegate->SetImage(Image);
    viewport()->update();
}

void TCompanyGrid::Unsort()
{
    if (m_proxy->sortColumn() >= 0)
        m_proxy->sort(-1);
}

void TCompanyGrid::LoadCompanies(const std::shared_ptr<IKjywrInfos>& Companies)
{
    ForgetBalloon();
    Unsort();
    m_model->SetCompanies(Companies);
    SelectFirstRow();
}

void TCompanyGrid::SetDeclarations(const std::shared_ptr<IDeclareInfos>& Declarations)
{
    m_model->SetDeclarations(Declarations);
}

void TCompanyGrid::Search(const QString& Nsrsbh, const QString& Name)
{
    ForgetBalloon();
    Unsort();
    m_proxy->SetSearch(Nsrsbh, Name);
    SelectFirstRow();
}

void TCompanyGrid::SetBranchColumnsVisible(bool Visible)
{
    setColumnHidden(Col::colBranch, !Visible);
    setColumnHidden(Col::colBranchDeclare, !Visible);
}

void TCompanyGrid::SelectFirstRow()
{
    if (m_proxy->rowCount() == 0) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(m_proxy->index(0, Col::colNsrsbh),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToTop();
    setFocus(Qt::OtherFocusReason);
}

int TCompanyGrid::ShownCount() const
{
    return m_proxy->rowCount();
}

std::shared_ptr<IKjywrInfo> TCompanyGrid::CompanyAt(int Row) const
{
    return m_model->Company(m_proxy->SourceRow(Row));
}

std::shared_ptr<IKjywrInfo> TCompanyGrid::FocusedCompany() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? CompanyAt(current.row()) : nullptr;
}

bool TCompanyGrid::IsChecked(int Row) const
{
    return Row >= 0 && Row < m_proxy->rowCount() && selectionModel()->isRowSelected(Row, QModelIndex());
}

std::vector<std::shared_ptr<IKjywrInfo>> TCompanyGrid::CheckedCompanies() const
{
    QModelIndexList rows = selectionModel()->selectedRows(Col::colNsrsbh);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::shared_ptr<IKjywrInfo>> companies;
    companies.reserve(size_t(rows.size()));
    for (const QModelIndex& row : rows) {
        if (auto company = CompanyAt(row.row()))
            companies.push_back(std::move(company));
    }
    return companies;
}

bool TCompanyGrid::AllChecked() const
{
    const int rows = m_proxy->rowCount();
    return rows > 0 && selectionModel()->selectedRows(Col::colNsrsbh).size() == rows;
}

void TCompanyGrid::SetAllChecked(bool Checked)
{
    if (Checked)
        selectAll();
    else
        selectionModel()->clearSelection();
}

QRect TCompanyGrid::CellRect(int Row, int Column) const
{
    return visualRect(m_proxy->index(Row, Column));
}

QRect TCompanyGrid::EnterImageRect(int Row) const
{
    return m_enterDelegate->ImageRect(CellRect(Row, Col::colEnter));
}

QRect TCompanyGrid::CheckBoxRect(int Row) const
{
    return TCheckColumnDelegate::CheckRect(CellRect(Row, Col::colIndex));
}

int TCompanyGrid::CheckBoxAt(const QPoint& Pos) const
{
    const QModelIndex hit = indexAt(Pos);
    if (!hit.isValid() || hit.column() != Col::colIndex)
        return -1;
    return CheckBoxRect(hit.row()).contains(Pos) ? hit.row() : -1;
}

void TCompanyGrid::VSTMainHeaderClick(int Column)
{
    if (Column < 0 || Column >= TCompanyGridModel::ColumnCount)
        return;
    if (m_sortColumn < 0 || Column != m_sortColumn) {
        m_sortColumn = Column;
        m_sortOrder = Qt::AscendingOrder;
    } else {
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    m_header->SetSortGlyph(m_sortColumn, m_sortOrder);
    m_proxy->sort(m_sortColumn, m_sortOrder);
}

void TCompanyGrid::ForgetBalloon()
{
    m_lastBalloonRect = QRect();
}

void TCompanyGrid::VSTMainHeaderMouseMove()
{
    m_balloon.CloseBalloon();
    ForgetBalloon();
}

void TCompanyGrid::VSTMainMouseMove(const QPoint& Pos)
{
    const QModelIndex hit = indexAt(Pos);
    const int column = hit.isValid() ? hit.column() : -1;
    bool keep = false;
    if (column == Col::colEnter && CompanyAt(hit.row())) {
        if (EnterImageRect(hit.row()).contains(Pos)) {
            viewport()->setCursor(Qt::PointingHandCursor);
            keep = true;
        }
    } else if (column == Col::colRemark) {
        if (const auto company = CompanyAt(hit.row())) {
            keep = true;
            const QRect cell = CellRect(hit.row(), Col::colRemark);
            if (cell != m_lastBalloonRect) {
                m_lastBalloonRect = cell;
                const QString remark = company->GetRemark();
                if (remark.isEmpty()) {
                    m_balloon.CloseBalloon();
                } else {
                    const QPoint at = viewport()->mapToGlobal(cell.topLeft());
                    // The edit keeps a remark short; one a damaged store holds would take the
                    // balloon seconds to lay out at every visit, for more than it can show.
                    m_balloon.PopupText(exchangelimits::ShownText(remark), at.x() + BalloonDx, at.y() + BalloonDy);
                }
            }
        }
    } else {
        // Over any other column the remark is forgotten, so coming back shows it again.
        ForgetBalloon();
    }
    if (!keep) {
        viewport()->unsetCursor();
        m_balloon.CloseBalloon();
    }
}

void TCompanyGrid::mouseMoveEvent(QMouseEvent* event)
{
    VSTMainMouseMove(event->position().toPoint());
    QTableView::mouseMoveEvent(event);
}

void TCompanyGrid::mousePressEvent(QMouseEvent* event)
{
    m_afterDoubleClick = false;
    const int box = event->button() == Qt::LeftButton ? CheckBoxAt(event->position().toPoint()) : -1;
    if (box >= 0) {
        // The check box toggles its row's selection alone, the others stay as they are.
        m_checkPressed = true;
        selectionModel()->select(m_proxy->index(box, Col::colNsrsbh),
                                 QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        emit AllCheckedChanged(AllChecked());
        event->accept();
        return;
    }
    m_checkPressed = false;
    QTableView::mousePressEvent(event);
}

void TCompanyGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like the first; the release after it is no
    // second click on the enter image.
    m_afterDoubleClick = true;
    if (CheckBoxAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TCompanyGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_checkPressed) {
        m_checkPressed = false;
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    emit AllCheckedChanged(AllChecked());
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
    // What the click hits is worked out from the cells as they are now.
    const QPoint pos = event->position().toPoint();
    const QModelIndex hit = indexAt(pos);
    if (!hit.isValid() || !CompanyAt(hit.row()))
        return;
    if (hit.column() == Col::colEnter && EnterImageRect(hit.row()).contains(pos)) {
        emit EnterImageClicked();
    } else if (hit.column() == Col::colRemark && currentIndex().isValid()) {
        edit(currentIndex().siblingAtColumn(Col::colRemark));
    }
}

void TCompanyGrid::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        event->accept();
        if (FocusedCompany())
            emit EnterKeyPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TCompanyGrid::hideEvent(QHideEvent* event)
{
    // A balloon of a grid out of sight would point at nothing.
    m_balloon.CloseBalloon();
    ForgetBalloon();
    QTableView::hideEvent(event);
}
