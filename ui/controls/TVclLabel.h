#pragma once

#include "ui/draw/VclColor.h"

#include <QLabel>

// A label as the layouts have it: its font colour is a VCL value ($00BBGGRR) like every other
// colour of a layout, and the text takes it in every state.
class TVclLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(vcl::TColor FontColor READ fontColorVcl WRITE setFontColorVcl)

public:
    QV_VCL_COLOR(fontColor, setFontColor)

    explicit TVclLabel(QWidget* parent = nullptr);

    QColor fontColor() const;
    void setFontColor(const QColor& value);
};
