#include "company/wizard/TframeDBBackup.h"
#include "ui_TframeDBBackup.h"

#include "company/wizard/BaseInfoFrameSupport.h"

#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"
#include "shell/intf/TessalibIntf.h"

#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

TframeDBBackup::TframeDBBackup(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TframeDBBackup>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 4);
    const auto environment = GetAppEnvironment();
    ui->edt_Path->setText(DefaultBackupFolder(environment ? environment->GetWorkDir() : QString()));
    PlaceKeptCount();
    connect(ui->btnLeft, &TYRNSpeedButton::clicked, this, &TframeDBBackup::btnLeftClick);
    connect(ui->UpDown1, &QScrollBar::valueChanged, this, &TframeDBBackup::UpDown1Changed);
    connect(ui->edtNum, &QLineEdit::textEdited, this, &TframeDBBackup::edtNumChanged);
}

TframeDBBackup::~TframeDBBackup() = default;

void TframeDBBackup::InitFrameUI()
{
    TFrameRegBase::InitFrameUI();
    GuardEdge("TframeDBBackup.InitFrameUI", [&] {
        const auto platform = GetPlatformManager();
        if (platform && BackupTipByDefault(platform->GetRegionCode()))
            ui->chkBackupTip->setChecked(true);
    });
    // The skin may have changed the caption's font.
    PlaceKeptCount();
}

void TframeDBBackup::PlaceKeptCount()
{
    // The count and its arrows sit in the room the blanks of the caption leave, between
    // "最后" and "份数据", whatever the font makes of that room.
    const QString caption = ui->chkAutoDel->text();
    const qsizetype gapStart = caption.indexOf(QLatin1Char(' '));
    if (gapStart < 0)
        return;
    qsizetype gapEnd = gapStart;
    while (gapEnd < caption.size() && caption.at(gapEnd) == QLatin1Char(' '))
        ++gapEnd;
    const QFontMetrics metrics(ui->chkAutoDel->font());
    // The caption starts where the box's size hint leaves its own text: box, space, then 2 pixels
    // beyond the text.
    const int captionLeft = ui->chkAutoDel->sizeHint().width() - 2 - metrics.horizontalAdvance(caption);
    const int roomLeft = ui->chkAutoDel->x() + captionLeft + metrics.horizontalAdvance(caption.left(gapStart));
    const int roomWidth = metrics.horizontalAdvance(caption.mid(gapStart, gapEnd - gapStart));
    constexpr int margin = 3;
    const int arrowsWidth = ui->UpDown1->width();
    const int editWidth = std::max(24, roomWidth - 2 * margin - arrowsWidth);
    const int top = ui->chkAutoDel->y();
    const int height = ui->chkAutoDel->height();
    ui->edtNum->setGeometry(roomLeft + margin, top, editWidth, height);
    ui->UpDown1->setGeometry(roomLeft + margin + editWidth, top, arrowsWidth, height);
}

TBackupSettings TframeDBBackup::Settings() const
{
    return TBackupSettings{ui->chkAutoBackup->isChecked(), ui->chkBackupTip->isChecked(), ui->edt_Path->text(),
                           ui->chkAutoDel->isChecked(), ui->edtNum->text()};
}

void TframeDBBackup::btnLeftClick()
{
    GuardEdge("TframeDBBackup.btnLeftClick", [&] {
        const auto uiService = GetUIService();
        if (!uiService)
            return;
        // The picker opens at the folder shown.
        QString dir = ui->edt_Path->text();
        uiService->SelectDirectory(dir, QStringLiteral("选择目录"));
        if (!dir.isEmpty())
            ui->edt_Path->setText(BackupFolderText(dir));
    });
}

void TframeDBBackup::UpDown1Changed(int value)
{
    const QSignalBlocker blocker(ui->edtNum);
    ui->edtNum->setText(QString::number(value));
}

void TframeDBBackup::edtNumChanged(const QString& text)
{
    bool isNumber = false;
    const int value = gbk::trim(text).toInt(&isNumber);
    if (isNumber && value >= ui->UpDown1->minimum() && value <= ui->UpDown1->maximum()) {
        const QSignalBlocker blocker(ui->UpDown1);
        ui->UpDown1->setValue(value);
    }
}

bool TframeDBBackup::SaveInfo()
{
    TTraceScope trace("TframeDBBackup.SaveInfo");
    return GuardEdge("TframeDBBackup.SaveInfo", false, [&] { return Save(); });
}

bool TframeDBBackup::Save()
{
    const TBackupSettings settings = Settings();
    if (const auto failure = CheckBackupSettings(settings)) {
        ShowCheckFailure(*failure);
        return false;
    }
    const auto platform = GetPlatformManager();
    if (!platform) {
        ShowHostMessage(QStringLiteral("无法连接主程序的平台服务，自动备份未设置。"));
        return false;
    }
    // Versions compare as numbers, and a host too old is told about, not passed over; the step
    // still counts as done, so the tip is written as after a hand-over.
    if (!HostTakesBackupSettings(platform->GetHostVersion())) {
        ShowHostMessage(QStringLiteral("当前主程序版本过低，无法设置自动备份。"));
    } else if (!SetAutoDBSaveRestoreEx(BackupSettingsText(settings))) {
        ShowHostMessage(QStringLiteral("自动备份设置未能保存，请检查备份路径后重试。"));
        return false;
    }
    if (const auto config = GetUserConfig())
        config->WriteString(QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"), QStringLiteral("1"));
    return true;
}
