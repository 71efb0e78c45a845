#include "ui/controls/TVclLabel.h"

TVclLabel::TVclLabel(QWidget* parent)
    : QLabel(parent)
{
}

QColor TVclLabel::fontColor() const
{
    return palette().color(QPalette::Active, foregroundRole());
}

void TVclLabel::setFontColor(const QColor& value)
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, foregroundRole(), value);
    setPalette(pal);
}
