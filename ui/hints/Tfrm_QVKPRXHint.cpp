#include "ui/hints/Tfrm_QVKPRXHint.h"
#include "ui_Tfrm_QVKPRXHint.h"

#include "platform/Gbk.h"

Tfrm_QVKPRXHint::Tfrm_QVKPRXHint(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::Tfrm_QVKPRXHint>())
{
    ui->setupUi(this);
    // The style's font is 13 pixels high; a .ui font only takes points.
    QFont font = ui->lbl_Font->font();
    font.setPixelSize(13);
    ui->lbl_Font->setFont(font);
}

Tfrm_QVKPRXHint::~Tfrm_QVKPRXHint() = default;

QFont Tfrm_QVKPRXHint::hintFont() const
{
    return ui->lbl_Font->font();
}

QColor Tfrm_QVKPRXHint::newStyleBorderColor() const
{
    return ui->lbl_ng_BorderColor->palette().color(QPalette::WindowText);
}

QColor Tfrm_QVKPRXHint::newStyleBackColor() const
{
    return ui->lbl_ng_BgkColor->palette().color(QPalette::WindowText);
}

int Tfrm_QVKPRXHint::hintHidePause() const
{
    bool ok = false;
    const int value = gbk::trim(ui->edt_HHPause->text()).toInt(&ok);
    return ok ? value : DefaultHintHidePause;
}

int Tfrm_QVKPRXHint::hintPause() const
{
    bool ok = false;
    const int value = gbk::trim(ui->edt_HintPause->text()).toInt(&ok);
    return ok ? value : DefaultHintPause;
}
