#include "company/wizard/TProcedureFlow.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The number's and the captions' font sizes, in pixels of the picture.
constexpr int NumberPixels = 36;
constexpr int CaptionPixels = 16;

QFont flowFont(int pixels)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(pixels);
    return font;
}

// Text outlined into a path, centred on a point, as the strip fills every shape it draws.
QPainterPath centredText(const QString& text, const QFont& font, const QPointF& centre)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    return path;
}

} // namespace

TProcedureFlow::TProcedureFlow(int StepCount, QStringList Names)
    : m_stepCount(std::clamp(StepCount, 1, 255))
    , m_names(std::move(Names))
{
}

int TProcedureFlow::CurrentStep(int Step) const
{
    if (Step <= 0)
        return 1;
    return std::min(Step, m_stepCount);
}

void TProcedureFlow::LocateFlow(QImage& Target, int Step, const QSize& Size)
{
    TTraceScope trace("TProcedureFlow.LocateFlow");
    GuardEdge("TProcedureFlow.LocateFlow", [&] {
        if (Target.isNull())
            return;
        const int n = m_stepCount;
        const int current = CurrentStep(Step);
        const double e = EdgeLength;
        const double g = GapLength;
        const double b = BarHeight;
        const double r = OuterRadius;
        const double ri = InnerRadius;

        QPainter p(&Target);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(QRect(QPoint(0, 0), Size), QColor(255, 255, 255, 255));
        p.setPen(Qt::NoPen);

        // The strip is 2E + N*2R + (N-1)*G = 160*N pixels wide, centred; the width's odd half stays.
        const qint64 stripWidth = qint64(2) * EdgeLength + qint64(n) * 2 * OuterRadius + qint64(n - 1) * GapLength;
        const double x0 = double(qint64(Size.width()) - stripWidth) / 2.0;
        m_origin = QPointF(x0, OriginY);
        const double y0 = OriginY;
        const double cy = y0 + b / 2;

        const auto fill = [&p](const QPainterPath& path, const QColor& colour) { p.fillPath(path, colour); };
        const auto rect = [](double x, double y, double w, double h) {
            QPainterPath path;
            path.addRect(QRectF(x, y, w, h));
            return path;
        };

        fill(rect(x0, y0, e, b), current == 1 ? GetActiveBarColor() : GetIdleBarColor());
        double cursor = x0 + e;
        const QFont numberFont = flowFont(NumberPixels);
        const QFont captionFont = flowFont(CaptionPixels);
        const QFontMetricsF captionMetrics(captionFont);
        for (int i = 0; i < n; ++i) {
            const bool active = i == current - 1;
            const QColor colour = active ? GetActiveColor() : GetIdleColor();
            const QPointF centre(cursor + r, cy);

            QPainterPath ring;
            ring.setFillRule(Qt::OddEvenFill);
            ring.addEllipse(QRectF(cursor, cy - r, 2 * r, 2 * r));
            ring.addEllipse(QRectF(cursor + r - ri, cy - ri, 2 * ri, 2 * ri));
            fill(ring, colour);
            fill(centredText(QString::number(i + 1), numberFont, centre), colour);
            cursor += 2 * r;

            if (i < m_names.size()) {
                // The caption's box: centred under the ring, 20 pixels below it.
                const QString caption = m_names.at(i);
                const QSizeF size = captionMetrics.size(Qt::TextSingleLine, caption);
                const QRectF box(centre.x() - size.width() / 2, cy + r - size.height() / 2 + 20, size.width() + 5,
                                 size.height() + 5);
                fill(centredText(caption, captionFont, box.center()), colour);
            }
            if (i < n - 1) {
                const bool touches = i == current - 1 || i == current - 2;
                fill(rect(cursor, cy - b / 2, g, b), touches ? GetActiveBarColor() : GetIdleBarColor());
                cursor += g;
            }
        }
        fill(rect(cursor, cy - b / 2, e, b), current == n ? GetActiveBarColor() : GetIdleBarColor());
    });
}
