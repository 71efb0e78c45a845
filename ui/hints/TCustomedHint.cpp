#include "ui/hints/TCustomedHint.h"

#include "ui/hints/TControlMsgHint.h"

#include "platform/Gbk.h"

bool TCustomedHint::SetType(yrn::THintType value)
{
    if (value == type_)
        return false;
    type_ = value;
    changed_ = true;
    return true;
}

bool TCustomedHint::SetText(const QString& value, bool* emptinessChanged)
{
    if (value.compare(text_, Qt::CaseInsensitive) == 0)
        return false;
    if (emptinessChanged)
        *emptinessChanged = value.isEmpty() != text_.isEmpty();
    text_ = value;
    changed_ = true;
    return true;
}

bool TCustomedHint::InErrorState() const
{
    return type_ == yrn::htErr && !gbk::fromUnicode(text_).isEmpty();
}

TControlMsgHint* TCustomedHint::Bubble(QWidget* owner)
{
    if (bubble_ && changed_)
        delete bubble_.data();
    if (!bubble_)
        bubble_ = new TControlMsgHint(owner);
    return bubble_;
}

void TCustomedHint::Release()
{
    if (!bubble_)
        return;
    bubble_->hide();
    bubble_->deleteLater();
    bubble_ = nullptr;
}

TControlMsgHint* TCustomedHint::CurrentBubble() const
{
    return bubble_;
}
