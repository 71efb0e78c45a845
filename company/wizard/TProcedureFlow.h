#pragma once

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QStringList>

class QImage;

// The wizard's step strip: a bar, then one numbered ring per step joined by connectors, then a
// bar, captions under the rings; only the current step and the bars that touch it are drawn in
// the active colours. Drawn centred into a picture, anti-aliased.
class TProcedureFlow
{
public:
    static constexpr int EdgeLength = 50;
    static constexpr int GapLength = 100;
    static constexpr int BarHeight = 6;
    static constexpr int OuterRadius = 30;
    static constexpr int InnerRadius = 25;
    static constexpr double OriginY = OuterRadius + 10;

    // StepCount 1 to 255 (clamped); Names one caption per step, fewer or none leaving steps bare.
    TProcedureFlow(int StepCount, QStringList Names);

    int GetEdgeLength() const { return EdgeLength; }
    int GetGapLength() const { return GapLength; }
    int GetOuterRadius() const { return OuterRadius; }
    int GetInnerRadius() const { return InnerRadius; }
    static QColor GetActiveBarColor() { return QColor(255, 232, 207); }
    static QColor GetIdleBarColor() { return QColor(207, 207, 207); }
    static QColor GetActiveColor() { return QColor(255, 132, 0); }
    static QColor GetIdleColor() { return QColor(225, 225, 225); }

    int StepCount() const { return m_stepCount; }
    const QStringList& Names() const { return m_names; }
    // Where the strip started at the last LocateFlow: x centres the strip, y is OriginY.
    QPointF Origin() const { return m_origin; }

    // Paints the strip over Target (cleared to opaque white) for the current Step, counted from
    // 1: 0 means the first, a step past the end the last. Size is the area painted, from (0, 0).
    void LocateFlow(QImage& Target, int Step, const QSize& Size);

    // The current step LocateFlow highlights for Step.
    int CurrentStep(int Step) const;

private:
    int m_stepCount;
    QStringList m_names;
    QPointF m_origin{20.0, OriginY};
};
