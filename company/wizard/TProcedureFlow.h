#pragma once

#include "company/wizard/IProcedureFlow.h"

#include <QPointF>
#include <QStringList>

// The wizard's step strip: a bar, then one numbered ring per step joined by connectors, then a
// bar, captions under the rings; only the current step and the bars that touch it are drawn in
// the active colours. Drawn centred into the picture, anti-aliased.
class TProcedureFlow : public IProcedureFlow
{
public:
    static constexpr int EdgeLength = 50;
    static constexpr int GapLength = 100;
    static constexpr int BarHeight = 6;
    static constexpr int OuterRadius = 30;
    static constexpr int InnerRadius = 25;
    static constexpr double OriginY = OuterRadius + 10;
    // The fonts' sizes, in points.
    static constexpr double NumberPoints = 36;
    static constexpr double CaptionPoints = 16;

    // StepCount 1 to 255 (clamped); Names one caption per step, fewer or none leaving steps bare.
    TProcedureFlow(int StepCount, QStringList Names);

    TProcedureFlow* GetInstance() override { return this; }
    int GetEdgeLength() const override { return EdgeLength; }
    int GetGapLength() const override { return GapLength; }
    int GetOuterRadius() const override { return OuterRadius; }
    int GetInnerRadius() const override { return InnerRadius; }
    QColor GetActiveBarColor() const override { return QColor(255, 232, 207); }
    QColor GetIdleBarColor() const override { return QColor(207, 207, 207); }
    QColor GetActiveColor() const override { return QColor(255, 132, 0); }
    QColor GetIdleColor() const override { return QColor(225, 225, 225); }
    void LocateFlow(QPaintDevice& DC, int Step, const QSize& Size) override;

    int StepCount() const { return m_stepCount; }
    const QStringList& Names() const { return m_names; }
    // Where the strip started at the last LocateFlow: x centres the strip, y is OriginY.
    QPointF Origin() const { return m_origin; }
    // The current step LocateFlow highlights for Step.
    int CurrentStep(int Step) const;

    // A text's box as the platform measures it in a font of that many points on the picture (96
    // dots an inch): its advance and a sixth of an em at each end, one line high.
    static QSizeF MeasureText(const QString& Text, double Points);

private:
    int m_stepCount;
    QStringList m_names;
    QPointF m_origin{20.0, OriginY};
};
