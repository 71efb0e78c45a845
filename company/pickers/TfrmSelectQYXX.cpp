#include "company/pickers/TfrmSelectQYXX.h"
#include "ui_TfrmSelectQYXX.h"

#include "company/pickers/TCompanyPickModel.h"
#include "company/pickers/TRadioColumnDelegate.h"
#include "company/pickers/TSelectQYXXView.h"

#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"
#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/draw/FrameStyles.h"
#include "ui/draw/ResourcePixmap.h"
#include "ui/draw/VclColor.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>

namespace {

constexpr vcl::TColor TextColor = 5592405;
constexpr vcl::TColor HeaderTextColor = 3355443;
constexpr vcl::TColor GridLineColor = 13948118;
constexpr int TextMargin = 2;
constexpr int Widths[TCompanyPickModel::ColumnCount] = {30, 135, 100, 130, 130, 120, 100, 120, 120, 100};

// Where a balloon points: right of and below the text's top-left corner.
constexpr int BalloonDx = 8 + 35;
constexpr int BalloonDy = 20 + 18;

} // namespace

TfrmSelectQYXX::TfrmSelectQYXX(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::TfrmSelectQYXX>())
    , m_model(new TCompanyPickModel(this))
{
    ui->setupUi(pnlDlgClient());
    setObjectName(QStringLiteral("frmSelectQYXX"));
    setWindowTitle(QStringLiteral("单位选择"));
    lblSysTitle()->setText(QStringLiteral("单位选择"));
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(FormWidth, FormHeight);
    setPosition(vcl::poDesktopCenter);

    QFont labelFont = ui->lbl1->font();
    labelFont.setPixelSize(13);
    ui->lbl1->setFont(labelFont);
    ui->btnSave->setPngImg(qmrt::ResourcePixmap(":/ui/images/btn_dlg_normal.png"));
    ui->btnSave->setPngOver(qmrt::ResourcePixmap(":/ui/images/btn_dlg_over.png"));
    ui->btnSave->setPngDown(qmrt::ResourcePixmap(":/ui/images/btn_dlg_down.png"));
    QFont buttonFont = ui->btnSave->font();
    buttonFont.setPixelSize(12);
    ui->btnSave->setFont(buttonFont);

    QTableView* grid = ui->vstQYXX;
    grid->setModel(m_model);
    grid->setItemDelegateForColumn(TCompanyPickModel::colRadio, new TRadioColumnDelegate(this));
    // Full rows, but the selection is never drawn: the radio button is the choice.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setMouseTracking(true);
    grid->setWordWrap(false);
    QFont gridFont(QStringLiteral("微软雅黑"));
    gridFont.setPixelSize(13);
    grid->setFont(gridFont);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView* header = grid->horizontalHeader();
    header->setFixedHeight(35);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(TCompanyPickModel::colAddress, QHeaderView::Interactive);
    for (int c = 0; c < TCompanyPickModel::ColumnCount; ++c)
        header->resizeSection(c, Widths[c]);
    QFont headerFont(QStringLiteral("微软雅黑"));
    headerFont.setPixelSize(12);
    header->setFont(headerFont);
    header->setMouseTracking(true);
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; border: none; color: %2; }"
                                       "QHeaderView::section { background: white; color: %3; border: none;"
                                       " border-right: 1px solid %1; border-bottom: 1px solid %1; }")
                            .arg(vcl::toQColor(GridLineColor).name(), vcl::toQColor(TextColor).name(),
                                 vcl::toQColor(HeaderTextColor).name()));
    grid->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);

    connect(ui->btnSave, &QAbstractButton::clicked, this, &TfrmSelectQYXX::btnSaveClick);
    // The title-bar button confirms too: the picker is left only with a company.
    disconnect(sbtn_Close(), &QAbstractButton::clicked, this, nullptr);
    connect(sbtn_Close(), &QAbstractButton::clicked, this, &TfrmSelectQYXX::btnSaveClick);
    m_view = std::make_shared<TSelectQYXXView>(this);
}

TfrmSelectQYXX::~TfrmSelectQYXX()
{
    m_balloon.CloseBalloon();
}

std::shared_ptr<ISelectQYXXView> TfrmSelectQYXX::ViewIntf() const
{
    return m_view;
}

QTableView* TfrmSelectQYXX::Grid() const
{
    return ui->vstQYXX;
}

void TfrmSelectQYXX::FillCompanyList(const std::shared_ptr<IKjywrInfos>& List)
{
    m_model->SetCompanies(List);
}

std::shared_ptr<IKjywrInfo> TfrmSelectQYXX::Pick(const std::shared_ptr<IKjywrInfos>& List)
{
    TTraceScope trace("TfrmSelectQYXX.Pick");
    m_confirmed.reset();
    return GuardEdge("TfrmSelectQYXX.Pick", std::shared_ptr<IKjywrInfo>(), [&] {
        m_list = List;
        FillCompanyList(List);
        ShowModal();
        return m_confirmed;
    });
}

int TfrmSelectQYXX::ShowSelectCompany(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item)
{
    m_list = List;
    m_confirmed.reset();
    FillCompanyList(List);
    if (ShowModal() != vcl::mrOk)
        return -1;
    Item = m_checked;
    return 0;
}

void TfrmSelectQYXX::btnSaveClick()
{
    GuardEdge("TfrmSelectQYXX.btnSaveClick", [this] {
        m_checked.reset();
        const int row = m_model->CheckedRow();
        if (row >= 0)
            m_checked = m_model->Company(row);
        if (!m_checked) {
            ShowHostMessage(QStringLiteral("请选择一家企业！"));
            return;
        }
        m_confirmed = m_checked;
        const auto uiService = GetUIService();
        const QString question = QStringLiteral("您选择的单位为【%1】，主管税务机关为【%2】，是否继续？")
                                     .arg(m_checked->GetName(), m_checked->GetTaxOffice());
        if (uiService && uiService->Confirm(question, 0)) {
            setModalResult(vcl::mrOk);
            return;
        }
        m_confirmed.reset();
    });
}

void TfrmSelectQYXX::closeEvent(QCloseEvent* event)
{
    if (inModalRun()) {
        // A close request is the title-bar button's: it confirms.
        event->ignore();
        btnSaveClick();
        return;
    }
    Tfrm_KPRXCustomDlg::closeEvent(event);
}

void TfrmSelectQYXX::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    m_balloon.CloseBalloon();
    Action = vcl::caHide;
}

QRect TfrmSelectQYXX::TextRect(int Row, int Column) const
{
    const QRect cell = ui->vstQYXX->visualRect(m_model->index(Row, Column));
    const QString text = m_model->index(Row, Column).data().toString();
    if (text.isEmpty() || !cell.isValid())
        return QRect();
    const QFontMetrics metrics(ui->vstQYXX->font());
    const int width = std::min(metrics.horizontalAdvance(text), cell.width() - 2 * TextMargin);
    const int height = std::min(metrics.height(), cell.height());
    return QRect(cell.left() + (cell.width() - width) / 2, cell.top() + (cell.height() - height) / 2, width, height);
}

void TfrmSelectQYXX::vstQYXXMouseMove(const QPoint& Pos)
{
    const QModelIndex hit = ui->vstQYXX->indexAt(Pos);
    if (!hit.isValid()) {
        m_balloon.CloseBalloon();
        return;
    }
    const QRect text = TextRect(hit.row(), hit.column());
    if (!text.contains(Pos)) {
        m_balloon.CloseBalloon();
        return;
    }
    const auto company = m_model->Company(hit.row());
    QString tip;
    if (company) {
        switch (hit.column()) {
        case TCompanyPickModel::colName:
            tip = company->GetName();
            break;
        case TCompanyPickModel::colTaxOffice:
            tip = company->GetTaxOffice();
            break;
        case TCompanyPickModel::colLegalPerson:
            tip = company->GetLegalPerson();
            break;
        case TCompanyPickModel::colAddress:
            tip = company->GetAddress();
            break;
        case TCompanyPickModel::colPhone:
            tip = company->GetPhone();
            break;
        default:
            break;
        }
    }
    if (tip.isEmpty()) {
        m_balloon.CloseBalloon();
        return;
    }
    const QPoint at = ui->vstQYXX->viewport()->mapToGlobal(text.topLeft());
    m_balloon.PopupText(tip, at.x() + BalloonDx, at.y() + BalloonDy);
}

void TfrmSelectQYXX::vstQYXXHeaderMouseMove()
{
    m_balloon.CloseBalloon();
}

bool TfrmSelectQYXX::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == ui->vstQYXX->viewport())
            GuardEdge("TfrmSelectQYXX.vstQYXXMouseMove",
                      [&] { vstQYXXMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint()); });
        else if (watched == ui->vstQYXX->horizontalHeader()->viewport())
            vstQYXXHeaderMouseMove();
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}
