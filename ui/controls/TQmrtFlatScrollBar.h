#pragma once
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QScrollBar>

// The scroll-bar widget of a TQmrtScrollPanel bar: a style sheet lays out and fills its parts, and
// the arrows are painted over the arrow buttons here, since style-sheet borders cannot draw them.
class TQmrtFlatScrollBar : public QScrollBar
{
    Q_OBJECT
    Q_PROPERTY(vcl::TColor ArrowColor READ arrowColorVcl WRITE setArrowColorVcl)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(arrowColor, setArrowColor)

    TQmrtFlatScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~TQmrtFlatScrollBar() override;

    QColor arrowColor() const { return m_arrowColor; }
    void setArrowColor(const QColor& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_arrowColor = QColor(64, 64, 64);
};
