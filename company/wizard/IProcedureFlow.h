#pragma once

#include <QColor>
#include <QSize>

class QPaintDevice;
class TProcedureFlow;

// The wizard's step strip as the wizard holds it: reference counted (std::shared_ptr), no GUID.
// The operations in their order.
class IProcedureFlow
{
public:
    virtual ~IProcedureFlow() = default;

    // The object behind the interface.
    virtual TProcedureFlow* GetInstance() = 0;
    // The bars before the first and after the last ring, in pixels.
    virtual int GetEdgeLength() const = 0;
    // The connector between two rings, in pixels.
    virtual int GetGapLength() const = 0;
    virtual int GetOuterRadius() const = 0;
    virtual int GetInnerRadius() const = 0;
    virtual QColor GetActiveBarColor() const = 0;
    virtual QColor GetIdleBarColor() const = 0;
    virtual QColor GetActiveColor() const = 0;
    virtual QColor GetIdleColor() const = 0;
    // Paints the strip over Size pixels of the device, cleared to opaque white first, with Step
    // (counted from 1) current: 0 means the first, a step past the end the last.
    virtual void LocateFlow(QPaintDevice& DC, int Step, const QSize& Size) = 0;
};
