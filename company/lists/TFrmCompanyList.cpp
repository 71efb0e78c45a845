#include "company/lists/TFrmCompanyList.h"
#include "ui_TFrmCompanyMgrView.h"

#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TCompanyGridProxy.h"

#include "platform/TClock.h"
#include "platform/TWindowHandle.h"
#include "shell/MainFrameMessages.h"

#include "shell/EdgeGuard.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"
#include "ui/draw/FrameStyles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace {

// The enter picture of the "操作" column: a small blue button reading "进入".
QPixmap enterPicture(const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    p.fillPath(path, QColor(0x1E, 0x7C, 0xE0));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("进入"));
    return picture;
}

// The ground of the totals: a blue band, a little lighter on the left.
QPixmap totalsPicture(const QSize& size)
{
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient band(0, 0, size.width(), 0);
    band.setColorAt(0, QColor(0x3D, 0x93, 0xEF));
    band.setColorAt(1, QColor(0x1E, 0x6F, 0xD0));
    p.fillRect(picture.rect(), band);
    p.setPen(QColor(255, 255, 255, 90));
    for (int x : {size.width() / 3, 2 * size.width() / 3})
        p.drawLine(x, 10, x, size.height() - 10);
    return picture;
}

} // namespace

TFrmCompanyList::TFrmCompanyList(QWidget* AOwner, TCompanyGrid::TLook Look, const QSize& DesignSize)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::TFrmCompanyMgrView>())
    , m_designSize(DesignSize)
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("多企业管理"));
    lblSysTitle()->setText(QStringLiteral("企业管理"));
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(DesignSize);
    // Each form places itself when it shows.
    setPosition(vcl::poDesigned);

    ui->edtNSRSBH->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->imgEnter->setPixmap(enterPicture(ui->imgEnter->size()));
    ui->imgTJHJ->setPixmap(totalsPicture(ui->imgTJHJ->size()));
    ui->VSTMain->SetLook(Look);
    ui->VSTMain->SetEnterImage(ui->imgEnter->pixmap());

    connect(ui->btnSearch, &TYRNSpeedButton::clicked, this,
            [this] { GuardEdge("TFrmCompanyList.btnSearchClick", [this] { btnSearchClick(); }); });
    connect(ui->btnAdd, &TYRNSpeedButton::clicked, this,
            [this] { GuardEdge("TFrmCompanyList.btnAddClick", [this] { btnAddClick(); }); });
    connect(ui->chbAll, &QAbstractButton::clicked, this, &TFrmCompanyList::chbAllClick);
    connect(ui->VSTMain, &TCompanyGrid::AllCheckedChanged, this, &TFrmCompanyList::VSTMainChecked);
    connect(ui->VSTMain, &TCompanyGrid::RemarkSaveFailed, this, &TFrmCompanyList::RemarkSaveFailed);
    connect(ui->VSTMain, &TCompanyGrid::EnterImageClicked, this, [this] { VSTMainClick(); });
    connect(ui->VSTMain, &TCompanyGrid::EnterKeyPressed, this, [this] { VSTMainKeyDown(); });
}

TFrmCompanyList::~TFrmCompanyList() = default;

TFrmCompanyList::TMainFormDisabled::TMainFormDisabled()
    : m_form(platform::WidgetFromHandle(HostMainWindow()))
{
    if (m_form)
        m_form->setEnabled(false);
}

TFrmCompanyList::TMainFormDisabled::~TMainFormDisabled()
{
    if (m_form)
        m_form->setEnabled(true);
}

quint32 TFrmCompanyList::TickCount()
{
    return static_cast<quint32>(platform::Clock()->BootMs());
}

TCompanyGrid* TFrmCompanyList::Grid() const
{
    return ui->VSTMain;
}

QString TFrmCompanyList::SearchNsrsbh() const
{
    return ui->edtNSRSBH->text();
}

QString TFrmCompanyList::SearchName() const
{
    return ui->edtNSRMC->text();
}

void TFrmCompanyList::ShowCompanies(const std::shared_ptr<IKjywrInfos>& Companies)
{
    TCompanyGrid* grid = ui->VSTMain;
    grid->Proxy()->SetSearch(SearchNsrsbh(), SearchName(), false);
    grid->LoadCompanies(Companies);
    const bool anyBranch = grid->CompanyModel()->AnyBranchEnabled();
    grid->SetBranchColumnsVisible(anyBranch);
    resize(DesignWidth() + (anyBranch ? BranchColumnsWidth : 0), height());
}

void TFrmCompanyList::chbAllClick()
{
    GuardEdge("TFrmCompanyList.chbAllClick", [this] { ui->VSTMain->SetAllChecked(ui->chbAll->isChecked()); });
}

void TFrmCompanyList::VSTMainChecked(bool AllChecked)
{
    const QSignalBlocker quiet(ui->chbAll);
    ui->chbAll->setChecked(AllChecked);
}

void TFrmCompanyList::RemarkSaveFailed(const QString& Message)
{
    GuardEdge("TPropertyEditLink.EndEdit", [&] { ShowHostMessage(Message); });
}
