#include "company/pickers/Tfrm_SelectBM.h"
#include "ui_Tfrm_SelectBM.h"

#include "company/pickers/TDepartmentListModel.h"
#include "company/pickers/TSelectBMView.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"
#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>

namespace {
constexpr vcl::TColor GridColor = 10526880;
constexpr int RowHeight = 35;
constexpr int Widths[TDepartmentListModel::ColumnCount] = {50, 100, 200, 50};
} // namespace

Tfrm_SelectBM::Tfrm_SelectBM(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_SelectBM>())
    , m_model(new TDepartmentListModel(this))
{
    ui->setupUi(pnlDlgClient());
    setObjectName(QStringLiteral("frm_SelectBM"));
    setWindowTitle(QStringLiteral("分部门申报"));
    lblSysTitle()->setText(QStringLiteral("分部门申报"));
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(FormWidth, FormHeight);
    setPosition(vcl::poDesigned);

    QFont labelFont = ui->lbl1->font();
    labelFont.setPixelSize(13);
    ui->lbl1->setFont(labelFont);

    QTableView* grid = ui->VSTMain;
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setMouseTracking(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->horizontalHeader()->setFixedHeight(RowHeight);
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < TDepartmentListModel::ColumnCount; ++c)
        grid->horizontalHeader()->resizeSection(c, Widths[c]);
    grid->setStyleSheet(
        QStringLiteral("QTableView { gridline-color: %1; border: none; }").arg(vcl::toQColor(GridColor).name()));
    grid->viewport()->installEventFilter(this);

    connect(grid, &QAbstractItemView::clicked, this, &Tfrm_SelectBM::VSTMainClick);
    connect(sbtn_Close(), &QAbstractButton::clicked, this, &Tfrm_SelectBM::sbtn_CloseClick);
    m_view = std::make_shared<TSelectBMView>(this);
}

Tfrm_SelectBM::~Tfrm_SelectBM() = default;

std::shared_ptr<ISelectBMView> Tfrm_SelectBM::ViewIntf() const
{
    return m_view;
}

QTableView* Tfrm_SelectBM::Grid() const
{
    return ui->VSTMain;
}

int Tfrm_SelectBM::Run(const std::shared_ptr<IKjywrInfos>& List)
{
    m_model->SetDepartments(List);
    m_chosen.reset();
    CentreOnScreen();
    return ShowModal();
}

std::shared_ptr<IKjywrInfo> Tfrm_SelectBM::Select(const std::shared_ptr<IKjywrInfos>& List)
{
    TTraceScope trace("Tfrm_SelectBM.Select");
    return GuardEdge("Tfrm_SelectBM.Select", std::shared_ptr<IKjywrInfo>(), [&] {
        Run(List);
        return m_chosen;
    });
}

int Tfrm_SelectBM::ShowSelectDepartment(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item)
{
    QPointer<Tfrm_SelectBM> picker = Tfrm_CustomDlgNew::Create<Tfrm_SelectBM>(nullptr);
    // Freed on every way out: it only hides when it closes.
    struct TFree
    {
        QPointer<Tfrm_SelectBM>& picker;
        ~TFree()
        {
            if (picker && !Tfrm_CustomDlgNew::Destroy(picker.data()))
                LogError(QStringLiteral("[Tfrm_SelectBM.ShowSelectDepartment]窗体未能释放"));
        }
    } free{picker};
    const int result = picker->Run(List);
    if (result == vcl::mrOk)
        Item = picker->m_chosen;
    return result;
}

void Tfrm_SelectBM::VSTMainClick()
{
    // The click focuses the row under the mouse; wherever in the row it was, the row is chosen.
    const QModelIndex current = ui->VSTMain->currentIndex();
    if (!current.isValid())
        return;
    m_chosen = m_model->Department(current.row());
    setModalResult(vcl::mrOk);
}

void Tfrm_SelectBM::sbtn_CloseClick()
{
    m_chosen.reset();
    setModalResult(vcl::mrCancel);
}

void Tfrm_SelectBM::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    Action = vcl::caHide;
}

void Tfrm_SelectBM::VSTMainMouseMove(const QPoint& Pos)
{
    const QModelIndex hit = ui->VSTMain->indexAt(Pos);
    if (hit.isValid() && hit.column() == TDepartmentListModel::colEnter)
        ui->VSTMain->viewport()->setCursor(Qt::PointingHandCursor);
    else
        ui->VSTMain->viewport()->unsetCursor();
}

void Tfrm_SelectBM::FormActivate()
{
    // Qt's own way forward; nothing of the system's settings is changed for it.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool Tfrm_SelectBM::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        GuardEdge("Tfrm_SelectBM.FormActivate", [this] { FormActivate(); });
    return Tfrm_KPRXCustomDlg::event(event);
}

bool Tfrm_SelectBM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->VSTMain->viewport() && event->type() == QEvent::MouseMove)
        VSTMainMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}
